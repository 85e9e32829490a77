/*
 * Helpers shared by the purchase, return and payment windows. They build numeric and amount boxes
 * that carry their tab index, cap a text box's length, and handle the steps around a save. Aceptar
 * sends the button's mode to a save or cancellation callback. ConceptoRegistrado and Hecho turn a
 * database error or a refusal into a message and return false, so the caller stops before going
 * on.
 */
#include "VentanasCompras.h"

#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/DatosCompartidos.h"
#include "inventory/CapturaPartidas.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace VentanasCompras {

CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &patron, int tab)
{
    auto *caja = new CajaNumero(padre);
    caja->setObjectName(nombre);
    caja->setGeometry(lugar);
    caja->setPatron(patron);
    return Tab(caja, tab);
}

CajaNumero *ImporteCaja(QWidget *padre, QAnyStringView nombre, const QRect &lugar, int tab)
{
    CajaNumero *caja = Numero(padre, nombre, lugar, u"$#,###,###,###,##0.00; -$#,###,###,###,##0.00"_s, tab);
    caja->setDecimales(Decimal::EscalaMaxima);
    caja->setReadOnly(true);
    return caja;
}

QString TextoLinea(const Decimal &valor)
{
    return Formato(valor, CapturaPartidas::PatronLinea);
}

void LimitarTexto(QPlainTextEdit *caja, int largo)
{
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, largo] {
        // Trimming after the change also cuts a paste past the limit. setPlainText fires
        // textChanged again, but that text is within the limit, so the second pass changes
        // nothing.
        const QString texto = caja->toPlainText();
        if (texto.size() > largo)
            caja->setPlainText(texto.left(largo));
    });
}

void Aceptar(QWidget *ventana, CapturaPartidas *captura, int accion, const std::function<void()> &guardar,
             const std::function<void()> &cancelar)
{
    // A value the grid's box refuses is never saved.
    if (accion == 1) {
        if (captura->Confirmar())
            guardar();
    } else if (accion == 3)
        cancelar();
    else
        ventana->close();
}

bool ConceptoRegistrado(QWidget *ventana, const QString &concepto)
{
    ErrorBD error;
    // A non-empty result is the message naming the missing concept; it is only looked at once the
    // read itself succeeded.
    const QString falta = Zorvat::ConceptoNoRegistrado(concepto, &error);
    if (error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"LlenarTabla"_s, ErrorManejado::De(error));
        return false;
    }
    if (!falta.isEmpty()) {
        Mensajes::Mostrar(falta, Mensajes::Icono::Ninguno);
        return false;
    }
    return true;
}

bool Hecho(QWidget *ventana, const ModCompras::Resultado &r)
{
    if (r.error.hay()) {
        ModEstandar::MostrarErrorBaseDatos(ventana, u"LlenarTabla"_s, ErrorManejado::De(r.error));
        return false;
    }
    if (!r.rechazo.isEmpty()) {
        Mensajes::Mostrar(r.rechazo, r.icono, Mensajes::Botones::Aceptar,
                          r.titulo.isEmpty() ? Mensajes::TituloAplicacion : r.titulo);
        return false;
    }
    return true;
}

} // namespace VentanasCompras
