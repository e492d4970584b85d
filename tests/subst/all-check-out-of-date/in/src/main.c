int main(void)
{
  push(2); // two
  return pop();
}
