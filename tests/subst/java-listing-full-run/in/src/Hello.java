package demo;

import java.util.List;

/* Demo for the listing page. */
public class Hello {
    private int unused;

    //////// begin of listing

    /** Prints a greeting. */
    public static void main(String[] args) {
        int count = args.length; // how many
        String who = "World & <friends>";
        for (int i = 0; i < count; i++) {
            who = args[i];
        }
        /*# <b> */System.out.println("Hi, " + who);/*# </b> */
        return; /* int stays plain */
    }
    ////////

    static int twice(int n) { return 2 * n; }
}
