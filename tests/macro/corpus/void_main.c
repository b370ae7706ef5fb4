/* The smallest macro: main with empty parentheses and an empty body. */
void main()
{
}
