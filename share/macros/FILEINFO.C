// FILEINFO: tells the file's name, how many lines it has, its character set
// and whether it was changed since it was last saved.
void main(void)
{
   char *state;
   if (KOVSERVICE('QUERY', 'TASK_COUNT') == '0') {
      MSG('FILEINFO: no file is open.');
   } else {
      state = 'unchanged';
      if (KOVSERVICE('QUERY', 'FILEMODIFIED') == 'TRUE') state = 'changed';
      MSG(STRCOMPOSE(KOVSERVICE('QUERY', 'FILESPEC'), ': ', KOVSERVICE('QUERY', 'LINE_COUNT'), ' lines, ',
                     KOVSERVICE('QUERY', 'CHARSET_FILE'), ', ', state, '.'));
   }
}
