class Hello {
  ////////
    void y() {
      say();
    }
  ////////
}
