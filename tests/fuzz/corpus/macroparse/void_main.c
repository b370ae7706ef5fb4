/* An empty main whose parentheses hold nothing, not even void. */
void main()
{
}
