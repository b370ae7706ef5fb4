/* Passes a whole array, without a subscript, to STRPARSE and STRLEN. */
int x;
void main(void)
{
   char *words[];
   char *text;
   STRPARSE(words, text, ' ');
   x = STRLEN(words);
}
