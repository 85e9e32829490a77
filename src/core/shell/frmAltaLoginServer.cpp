/*
 * Offline first-run window: the shared frmAlta form, built in its SinConexion variant under its
 * own object name.
 */
#include "frmAltaLoginServer.h"

frmAltaLoginServer::frmAltaLoginServer(QWidget *parent) : frmAlta(Variante::SinConexion, parent)
{
    setObjectName(QStringLiteral("frmAltaLoginServer"));
}
