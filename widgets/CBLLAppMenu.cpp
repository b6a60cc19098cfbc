#include "CBLLAppMenu.h"

CBLLAppMenu::CBLLAppMenu(QObject *parent)
    : QObject(parent)
{
}

void CBLLAppMenu::sltAppMenu() {}
