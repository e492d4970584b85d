public class Hello {
    // GREETING is shown first
    static final String GREETING = "Bonjour";
    static final int COUNT =   3;

    public static void main(String[] args) {
        System.out.println(GREETING);	
    }
}
