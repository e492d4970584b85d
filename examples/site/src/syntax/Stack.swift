// A stack of values with a description of its own.
import Foundation

struct Stack<Element> {
    private var items: [Element] = []

    var isEmpty: Bool { items.isEmpty }

    mutating func push(_ item: Element) {
        items.append(item)
    }

    mutating func pop() -> Element? {
        return items.popLast()
    }
}

/* Block comments nest: /* inner */ outer. */
extension Stack: CustomStringConvertible {
    var description: String {
        let raw = #"a raw string keeps \n and "quotes""#
        return "Stack of \(items.count): \(raw)"
    }
}

var stack = Stack<Int>()
for n in 1...3 {
    stack.push(n)
}
let banner = """
    Popped "\(stack.pop() ?? 0)"
    """
print(banner, stack)
