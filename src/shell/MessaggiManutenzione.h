#pragma once
// The words of the backup and restore commands that their own entries of
// the message table give.

// A restore the cook declined (a question answered No, the media's
// question cancelled): nothing was restored, the archive and the images
// are those of now.
constexpr int MsgNullaRipristinato = 1136;
// A backup the cook declined: no copy was made, nothing was written.
constexpr int MsgNessunaCopiaFatta = 1137;
