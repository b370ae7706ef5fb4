// STAMP: adds the date and time, as yyyy-mm-dd hh:mm:ss, after the text of
// the line the cursor is on, one blank between them.
void main(void)
{
   char *text;
   text = KOVSERVICE('QUERY', 'LINE_DATA');
   if (STRLEN(text) > 0) STRCAT(text, ' ');
   STRCAT(text, KOVSERVICE('QUERY', 'DATE_JIS'));
   KOVSERVICE('SET', 'LINE_DATA', text);
}
