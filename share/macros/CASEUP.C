// CASEUP: upper-cases the text of the line the cursor is on (or of the top
// line when the cursor is in the command field). UNDO takes the change back.
void main(void)
{
   char *text;
   text = KOVSERVICE('QUERY', 'LINE_DATA');
   if (STRLEN(text) > 0) {
      STRUPR(text);
      KOVSERVICE('SET', 'LINE_DATA', text);
   }
}
