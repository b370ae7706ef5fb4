/* Assigns a literal whose backslash is followed by the digits 101, not by a letter. */
void main(void)
{
   char *s;
   s = '\101';
}
