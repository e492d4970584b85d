// Shapes and their areas; a template's text is the literal's for now.
package sample.shapes

import kotlin.math.PI

sealed interface Shape {
    fun area(): Double
}

data class Circle(val radius: Double) : Shape {
    override fun area() = PI * radius * radius
}

data class Rectangle(val width: Double, val height: Double) : Shape {
    override fun area() = width * height
}

/* Block comments nest: /* inner */ outer. */
fun describe(shape: Shape): String = when (shape) {
    is Circle -> "a circle of radius ${shape.radius}"
    is Rectangle -> "a rectangle of $shape"
}

fun main() {
    val shapes = listOf(Circle(1.0), Rectangle(2.0, 3.5))
    val separator = '\t'
    for (shape in shapes) {
        println(describe(shape) + separator + "%.2f".format(shape.area()))
    }
    println("""
        |raw strings keep \n as two characters
        """.trimMargin())
}
