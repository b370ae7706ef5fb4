// Commands and service calls on the task.
void main(void)
{
   int i;
   KOVSERVICE('CMD', 'bottom;:i;top');
   KOVSERVICE('CMD', 'change alpha omega all');
   KOVSERVICE('CMD', 'find BETA;:d2;sort');
   KOVSERVICE('CMD', 'exclude eta all;hex on;flip');
   i = 0;
   while (i < 3) {
      // The text is set before moving down, so row 0 goes to the line current at loop entry.
      KOVSERVICE('SET', 'LINE_DATA', STRCOMPOSE('row ', i));
      KOVSERVICE('CMD', 'down 1');
      i = i + 1;
   }
   MSG(KOVSERVICE('QUERY', 'LINE_COUNT'));
   MSG(KOVSERVICE('QUERY', 'LINE_DATA'));
   // The macro's argument is stored under a name that the next line reads back.
   KOVSERVICE('VPUT', 'FUZZ.VAR', argv[1]);
   MSG(KOVSERVICE('VGET', 'FUZZ.VAR'));
   KOVSERVICE('CMD', 'undo;undo');
}
