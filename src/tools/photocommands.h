#ifndef TARSENIO_PHOTOCOMMANDS_H
#define TARSENIO_PHOTOCOMMANDS_H

// tarsenio-dat photos, relink and report; argv[1] is the command's name.
int PhotosCommand(int argc, char** argv);
int RelinkCommand(int argc, char** argv);
int ReportCommand(int argc, char** argv);

#endif
