/* The smallest macro, with an empty parameter list and an empty body. */
void main()
{
}
