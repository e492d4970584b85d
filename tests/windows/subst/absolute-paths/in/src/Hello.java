// Prints a greeting.
public class Hello {
  /* The greeting, escaped in the page: "Hi" & <bye>. */
  public static void main(String[] args) {
    System.out.println("Hello, world");
  }
}
