#pragma once

#include "output/InformeDocumento.h"

#include <QStringList>

#include <memory>

// A printed document's layout reduced to what the drivers set: the issuer's
// labels, the logo, the promissory note and the footer items under the
// controls' names. The invoice keeps each item in a group footer of its
// own, the receipt all of them in its report footer.
class FormatoPrueba : public InformeDocumento {
public:
    enum class Tipo { Factura, Recibo };
    FormatoPrueba(const QString &nombre, Tipo tipo);

    QString nombre;

    // The caption or text of a label or field, "<no existe>" without one.
    QString Texto(const QString &control) const;
    bool Visible(const QString &control) const;
    // The section that holds the control.
    const SeccionInforme *SeccionDe(const QString &control) const;

    // The last layout the registry below created, and the names it was
    // asked for, in order.
    static std::shared_ptr<FormatoPrueba> Ultimo;
    static QStringList Creados;
    // Registers "ArFactura40", "ArPago40" and "ArFactura33" (the last as an
    // invoice of its own), and forgets what was created.
    static void Registrar();
};
