#pragma once

#include "output/InformeCotizacion.h"

#include <QStringList>

#include <memory>

// The quote's printout and its preview reduced to the members and controls
// their driver sets, under the controls' names: the issuer's block in the
// report header, the tax column's caption and field, the customer's RFC and
// totals in the page footer, and the amount in words, the promissory note
// and the four items in the report footer (11955 twips high as designed).
// The preview adds its "VISTA PREVIA" label.
class FormatoCotizacion : public InformeCotizacion {
public:
    explicit FormatoCotizacion(const QString &nombre);

    QString nombre;

    // The caption or text of a label or field, "<no existe>" without one.
    QString Texto(const QString &control) const;
    bool Visible(const QString &control) const;

    // The promissory note's 35 controls.
    static const QStringList &ControlesPagare();

    // The last layout the registry below created, and the names it was
    // asked for, in order.
    static std::shared_ptr<FormatoCotizacion> Ultimo;
    static QStringList Creados;
    // Registers "ARCOTIZACIONES" and "ARCOTIZACIONESPREVIEW", and forgets
    // what was created.
    static void Registrar();
};
