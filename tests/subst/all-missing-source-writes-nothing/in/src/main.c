int main(void)
{
  push(1); // one
  return pop();
}
