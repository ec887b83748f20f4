// The Linux program's entry: GTK as the window system.
#include "app/main/RunProgram.h"
#include "platform/gtk/CGtkPlatform.h"

int main(int argc, char** argv)
{
    velmoor::ProgramStart start;
    start.args.assign(argv, argv + argc);
    start.createPlatform = &velmoor::CGtkPlatform::Create;
    return velmoor::RunProgram(start);
}
