/*
 * Places and builds the captioned boxes of the customer and supplier editors on a grid of two
 * columns of rows, and runs the accept's shared checks. LugarEtiqueta and LugarCaja turn a Lugar
 * into twip rectangles, and Caja and Numero add the caption and the tab index. DatosRechazados
 * chains the required checks, then runs CaracteresRechazados over the filtered boxes.
 */
#include "EditorTerceros.h"

#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/MarcasCaja.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ReglaRFC.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace EditorTerceros {

namespace {

// All in twips: the first row's top, the height of each row, the width of a column, and the widths
// of a caption and of a default box.
constexpr int Arriba = 600;
constexpr int Alto = 380;
constexpr int Columna = 6000;
constexpr int AnchoEtiqueta = 2300;
constexpr int AnchoCaja = 3400;

void Etiquetar(QWidget *padre, QAnyStringView nombre, const QString &texto, Lugar lugar)
{
    Controles::Etiqueta(padre, QString(u"lbl"_s + nombre.toString()), texto, LugarEtiqueta(lugar));
}

} // namespace

QRect LugarEtiqueta(Lugar lugar)
{
    // Example: Lugar{1, 2} puts the caption at x = 120 + 6000 = 6120 and y = 600 + 760 + 30 =
    // 1390, which is 30 below its box's top.
    return RectTwips(120 + lugar.columna * Columna, Arriba + lugar.fila * Alto + 30, AnchoEtiqueta, 255);
}

QRect LugarCaja(Lugar lugar, int ancho)
{
    // The box starts 60 after its caption: for Lugar{1, 2} it sits at x = 8480, y = 1360, and is
    // 3400 wide unless ancho is given.
    return RectTwips(120 + lugar.columna * Columna + AnchoEtiqueta + 60, Arriba + lugar.fila * Alto,
                     ancho > 0 ? ancho : AnchoCaja, 315);
}

QLineEdit *Caja(QWidget *padre, QAnyStringView nombre, const QString &etiqueta, Lugar lugar, int largo,
                FiltroTeclas::Mayusculas mayusculas, FiltroTeclas::Filtro filtro, int tabIndex, const QString &ayuda)
{
    Etiquetar(padre, nombre, etiqueta, lugar);
    QLineEdit *caja = Controles::Caja(padre, nombre, LugarCaja(lugar), ayuda, largo, mayusculas, std::move(filtro));
    caja->setProperty(ModEstandar::PropiedadTabIndex, tabIndex);
    return caja;
}

CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QString &etiqueta, Lugar lugar,
                   const QString &patron, int tabIndex, const QString &ayuda)
{
    Etiquetar(padre, nombre, etiqueta, lugar);
    auto *caja = new CajaNumero(padre);
    caja->setObjectName(nombre);
    // Numeric boxes are narrower, 1800 twips.
    caja->setGeometry(LugarCaja(lugar, 1800));
    caja->setToolTip(ayuda);
    caja->setPatron(patron);
    caja->setMinimo(Decimal(-99999));
    caja->setMaximo(Decimal(99999));
    caja->setProperty(ModEstandar::PropiedadTabIndex, tabIndex);
    return caja;
}

bool CaracteresRechazados(QLineEdit *caja)
{
    const auto *filtro = caja->findChild<FiltroTeclas *>(QString(), Qt::FindDirectChildrenOnly);
    if (!filtro)
        return false;
    const QString texto = caja->text();
    const QString admitido = filtro->Filtrar(texto);
    // The same length means the filter only changed letters, such as to upper case, so the box
    // takes the filtered text and passes. A shorter result means a character was dropped.
    if (admitido.size() == texto.size()) {
        if (admitido != texto)
            caja->setText(admitido);
        return false;
    }
    // Drops the first three letters of the box's name, so a box named "txtRFC" is called RFC in
    // the warning.
    const QString campo = caja->objectName().mid(3);
    ModEstandar::MarcarCampo(caja, true);
    Mensajes::Mostrar(u"El campo "_s + campo + u" contiene caracteres no permitidos"_s, Mensajes::Icono::Exclamacion,
                      Mensajes::Botones::Aceptar, u"ZORVATFAC (Validando  el campo "_s + campo + u')');
    ModEstandar::EnfocarCaja(caja);
    return true;
}

bool DatosRechazados(QLineEdit *nombre, QLineEdit *rfc, const QList<QLineEdit *> &requeridas,
                     const QList<QLineEdit *> &filtradas)
{
    using ModEstandar::ValidarCampoRequerido;
    // Each check returns true when it refused, and || stops at the first refusal, so only one box
    // is marked at a time.
    if (ValidarCampoRequerido(nombre) || ValidarCampoRequerido(rfc) || ReglaRFC::ConfiguraRFC(rfc, rfc->text()))
        return true;
    for (QLineEdit *caja : requeridas)
        if (ValidarCampoRequerido(caja))
            return true;
    // A pasted text skipped the key filters.
    for (QLineEdit *caja : filtradas)
        if (CaracteresRechazados(caja))
            return true;
    return false;
}

} // namespace EditorTerceros
