// Folders, path texts, whole-file reads and writes, file times and system
// queries. Paths may use '/' or '\' as separators.
#pragma once

#include "common/smart_string.h"
#include "platform/api.h"

int ChangeDir(const char* path, CSmartString& previous);
int GetCurrentDir(CSmartString& out);
int IsDirectory(const char* path);
int MakeDirectory(const char* path);
int FileExists(const char* path);
int IsValidFileNameChar(char ch);
int IsValidFileName(const char* name);
void GetFileNameFromPath(const char* path, CSmartString& out);
int GetFolderFromPath(const char* path, CSmartString& out);
void NormalizePath(CSmartString& path);
void GetSystemDrive(CSmartString& out);
CSmartString GetModuleDrivePath(HMODULE module, const char* text);

// Modes of OpenFileHandle.
enum : int {
  kOpenRead = 0,            // read an existing file
  kOpenWrite = 1,           // write an existing file
  kOpenCreateWrite = 4096,  // write, creating or truncating the file
};
HANDLE OpenFileHandle(const char* path, int mode);
int GetFileSizeByName(const char* path);
int ReadFileToBuffer(const char* path, int count, void* buffer);
int WriteBufferToFile(const void* buffer, const char* path, int count);
int ReadFileToString(const char* path, CSmartString& out);
int TouchFile(const char* path);
int GetFileWriteTime(const char* path, FILETIME& out);
int GetFileWriteSystemTime(const char* path, SYSTEMTIME& out);
int GetFileDateString(const char* path, CSmartString& out, int mode);

void MoveMem(const void* source, void* destination, int count);
int IsWindowsNT();
