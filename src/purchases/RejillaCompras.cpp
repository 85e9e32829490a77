/*
 * Browser grids that open a document window found by name through ModVentanas; each call looks the
 * name up again, so availability follows registration.
 */
#include "RejillaCompras.h"

#include "core/shell/ModVentanas.h"

#include <QMetaObject>

RejillaCompras::RejillaCompras(Definicion definicion, QString ventana, QWidget *parent)
    : RejillaDocumentos(std::move(definicion), parent), m_ventana(std::move(ventana))
{
}

void RejillaCompras::AbrirDocumento(int accion, qint32 folio)
{
    // Abrir is found by name at run time; when Mostrar gives no window, nothing is opened.
    if (QWidget *documento = ModVentanas::Mostrar(m_ventana))
        QMetaObject::invokeMethod(documento, "Abrir", Q_ARG(int, accion), Q_ARG(int, folio));
}

bool RejillaCompras::DocumentoDisponible() const
{
    return ModVentanas::Registrada(m_ventana);
}
