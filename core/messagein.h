// Where a message goes, apart from the message service itself: the libraries
// that hand their messages up to it name the place with this.
#pragma once

// The message line (a box all the same when there is no task, ZALLMSGPOPUP is
// TRUE or the line is too narrow), or a message box.
enum class MessageIn { Line = 0, Box = 1 };
