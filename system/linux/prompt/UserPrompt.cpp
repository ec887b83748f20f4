/*
 * Shows modal GTK message boxes with no parent window, centred on the screen; each call returns
 * after the user answers, and does nothing when GTK cannot open a display.
 */
#include "system/UserPrompt.h"

#include <gtk/gtk.h>

namespace velmoor {

namespace {

int RunMessage(const std::string& caption, GtkMessageType type, GtkButtonsType buttons, const std::string& text)
{
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, buttons, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // Handles the events left pending so the destroyed box leaves the screen before the call
    // returns.
    while (gtk_events_pending())
        gtk_main_iteration();
    return response;
}

// GTK is opened once, by the first box; without a display no box is ever shown.
bool Display()
{
    // The static is set once, so a failed open is never tried again.
    static const bool opened = gtk_init_check(nullptr, nullptr);
    return opened;
}

}  // namespace

bool AskOkCancel(const std::string& caption, const std::string& question)
{
    // Cancel or closing the box gives another response, so false, as does no display.
    return Display() && RunMessage(caption, GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, question) == GTK_RESPONSE_OK;
}

void ShowNotice(const std::string& caption, const std::string& text)
{
    if (Display())
        RunMessage(caption, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, text);
}

}  // namespace velmoor
