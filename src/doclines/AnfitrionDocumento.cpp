/*
 * Keeps a registry of living document windows. Each AnfitrionDocumento adds itself when
 * constructed and removes itself when destroyed, so AnfitrionDe only ever returns an object that
 * is still alive, searching from the newest.
 */
#include "AnfitrionDocumento.h"

#include "ContadoresDocumento.h"

#include "core/shell/ModVentanas.h"

#include <QList>

namespace ModMSFlexGrid {

namespace {
QList<AnfitrionDocumento *> &Vivos()
{
    // A function-local static, built on first use by whichever constructor registers first.
    static QList<AnfitrionDocumento *> vivos;
    return vivos;
}
} // namespace

AnfitrionDocumento::AnfitrionDocumento(int origen)
    : m_origen(origen)
{
    Vivos().append(this);
}

AnfitrionDocumento::~AnfitrionDocumento()
{
    Vivos().removeAll(this);
}

AnfitrionDocumento *AnfitrionDe(int origen)
{
    const QList<AnfitrionDocumento *> &vivos = Vivos();
    for (qsizetype i = vivos.size() - 1; i >= 0; --i) {
        if (vivos.at(i)->origen() == origen)
            return vivos.at(i);
    }
    return nullptr;
}

AnfitrionDocumento *MostrarFactura(ErrorBD *error)
{
    ModVentanas::Mostrar(QStringLiteral("frmFacturacion"));
    AnfitrionDocumento *factura = AnfitrionDe(Origen::Factura);
    // With a null error the refusal is simply not written; the null return still tells the caller.
    if (!factura && error)
        *error = ErrorBD::Rechazo(QStringLiteral("La ventana de facturación no está disponible."));
    return factura;
}

} // namespace ModMSFlexGrid
