class A {
//////// body
	String s = """
		if "x" //
		""";
	int $if = 0; // int
////////
}
