/* <stdio.h> for the browser build: musl has no renameat2, which the game uses to give a file a
   name without replacing one that is there (see web/rename_no_replace.cpp). */
#pragma once
#include_next <stdio.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

#ifdef __cplusplus
extern "C" {
#endif
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags);
#ifdef __cplusplus
}
#endif
