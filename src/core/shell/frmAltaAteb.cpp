/*
 * Online first-run window: the shared frmAlta form, built in its EnLinea variant under its own
 * object name.
 */
#include "frmAltaAteb.h"

frmAltaAteb::frmAltaAteb(QWidget *parent) : frmAlta(Variante::EnLinea, parent)
{
    setObjectName(QStringLiteral("frmAltaAteb"));
}
