/* A minimal source: one int with external linkage and no initializer. */
int a;
