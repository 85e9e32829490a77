/*
 * Fills the combos of the CFDI windows from the SAT catalog tables, mostly by handing a statement
 * and options to LlenadoCombos::Llenar. The voucher-type filler reads its rows itself and keeps
 * only those that TiposComprobante allows for the window's current document kind. The country
 * filler reads once for two combos. MostrarRangoTasa enables the range controls of a tax window
 * from its rate combo's text. Items are built as the key, " - " and the description unless a
 * filler passes another item function.
 */
#include "Mod_Consulta_Catalogos_33.h"

#include "LlenadoCombos.h"
#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Mod_Consulta_Catalogos_33 {

namespace {

// A Relleno made from the statement alone: items come from ClaveDescripcion, nothing is emptied,
// no values are bound and no default is selected.
bool Llenar(QComboBox *combo, const QString &sql, ErrorBD *error)
{
    return LlenadoCombos::Llenar(combo, {sql}, error);
}

} // namespace

bool LlenarComboFormaPago(QComboBox *combo, ErrorBD *error)
{
    return Llenar(combo, u"SELECT C_FORMAPAGO, DESCRIPCION FROM CAT_FORMAPAGO ORDER BY C_FORMAPAGO ASC"_s, error);
}

bool LlenarComboRegimenFiscal(QComboBox *combo, ErrorBD *error)
{
    return Llenar(combo, u"SELECT C_REGIMENFISCAL, DESCRIPCION FROM CAT_REGIMENFISCAL ORDER BY C_REGIMENFISCAL ASC"_s,
                  error);
}

} // namespace Mod_Consulta_Catalogos_33

namespace Mod_Consulta_Catalogos_33 {

namespace {

const QString ClaveMoneda = u"MXN"_s;
const QString ClavePais = u"MEX"_s;

// A null upper value becomes an empty item; any other value goes through ModEstandar::LeerImporte
// with 6 and is written with PatronTasa.
QString TasaOCuota(const Consulta &fila)
{
    const QVariant valor = fila.Valor(0);
    return valor.isNull() ? QString() : Formato(ModEstandar::LeerImporte(valor, 6), PatronTasa);
}

// The voucher types a document kind offers: which catalog description, for
// which kinds, and whether its item becomes the combo's text.
struct TipoComprobante {
    QString descripcion;
    QStringList documentos;
    bool esTexto;
};

const QList<TipoComprobante> &TiposComprobante()
{
    // Matching is by exact description and exact document text, letter case included, as QString
    // comparison and QStringList::contains do by default.
    static const QList<TipoComprobante> tipos = {
        {u"Ingreso"_s, {u"Factura"_s, u"Nota de Cargo"_s, u"Cotizaciones"_s}, true},
        {u"Egreso"_s, {u"Nota de Crédito"_s, u"Nota de Descuento"_s}, true},
        {u"Traslado"_s, {u"Factura"_s, u"Cotizaciones"_s}, false},
        {u"Pago"_s, {u"Recibo de Pago"_s}, true},
    };
    return tipos;
}

} // namespace

bool LlenarComboImpuesto(QComboBox *combo, ErrorBD *error)
{
    // DESCRIPCION comes first, so PrimeraColumna shows the description and the keys that
    // SeleccionarClave would search are descriptions too.
    return LlenadoCombos::Llenar(
        combo,
        {u"SELECT DESCRIPCION, C_IMPUESTO FROM CAT_IMPUESTO ORDER BY C_IMPUESTO ASC"_s,
         {},
         LlenadoCombos::PrimeraColumna},
        error);
}

bool LlenarComboMetodoPago(QComboBox *combo, ErrorBD *error)
{
    LlenadoCombos::Relleno relleno{
        u"SELECT C_METODOPAGO, DESCRIPCION FROM CAT_METODOPAGO ORDER BY C_METODOPAGO ASC"_s};
    // The emptying happens only after a successful read, so a failed read keeps the old list.
    relleno.vaciar = true;
    return LlenadoCombos::Llenar(combo, relleno, error);
}

bool LlenarComboMoneda(QComboBox *combo, ErrorBD *error)
{
    LlenadoCombos::Relleno relleno{
        u"SELECT C_MONEDA, DESCRIPCION FROM CAT_MONEDA ORDER BY DESCRIPCION ASC, C_MONEDA ASC"_s};
    relleno.clavePorOmision = ClaveMoneda;
    return LlenadoCombos::Llenar(combo, relleno, error);
}

bool LlenarComboPais(QComboBox *comboPais, QComboBox *comboResidenciaFiscal, ErrorBD *error)
{
    LlenadoCombos::Lectura lectura;
    if (!LlenadoCombos::Leer(
            u"SELECT C_PAIS, DESCRIPCION FROM CAT_PAIS ORDER BY DESCRIPCION ASC, C_PAIS ASC"_s, {},
            LlenadoCombos::ClaveDescripcion, &lectura, error))
        return false;
    // Both counts are taken before anything is appended, so each SeleccionarClave offsets into its
    // own combo's new items.
    const int desdeResidencia = comboResidenciaFiscal->count();
    const int desdePais = comboPais->count();
    LlenadoCombos::Agregar(comboResidenciaFiscal, lectura.elementos);
    LlenadoCombos::Agregar(comboPais, lectura.elementos);
    LlenadoCombos::SeleccionarClave(comboPais, desdePais, lectura, ClavePais);
    LlenadoCombos::SeleccionarClave(comboResidenciaFiscal, desdeResidencia, lectura, ClavePais);
    return true;
}

bool LlenarComboTasaOCuota(QComboBox *combo, ErrorBD *error)
{
    LlenadoCombos::Relleno relleno{u"SELECT C_TASAOCUOTA_VALORMAXIMO, IMPUESTO FROM CAT_TASAOCUOTA "
                                   u"ORDER BY IMPUESTO ASC, C_TASAOCUOTA_VALORMAXIMO ASC"_s,
                                   {},
                                   TasaOCuota};
    // When this is set, Leer calls NumerosExactos on the query before running the statement.
    relleno.numerosExactos = true;
    return LlenadoCombos::Llenar(combo, relleno, error);
}

bool LlenarComboTipoFactor(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(combo,
                                 {u"SELECT C_TIPOFACTOR FROM CAT_TIPOFACTOR ORDER BY C_TIPOFACTOR ASC"_s,
                                  {},
                                  LlenadoCombos::PrimeraColumna},
                                 error);
}

bool LlenarComboTipoRelacion(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_TIPORELACION, DESCRIPCION FROM CAT_TIPORELACION ORDER BY C_TIPORELACION ASC"_s},
        error);
}

bool LlenarComboUsoCFDI(QComboBox *combo, ErrorBD *error)
{
    return LlenadoCombos::Llenar(
        combo, {u"SELECT C_USOCFDI, DESCRIPCION FROM CAT_USOCFDI ORDER BY C_USOCFDI ASC"_s}, error);
}

bool LlenarComboTipoDeComprobante(QWidget *ventana, ErrorBD *error)
{
    QComboBox *documento = LlenadoCombos::ComboDe(ventana, u"cmbDocumento"_s, error);
    // The second lookup runs only when the first combo was found, so *error names the first
    // control that is missing.
    QComboBox *tipo = documento ? LlenadoCombos::ComboDe(ventana, u"txtTipoDeComprobante"_s, error) : nullptr;
    if (!tipo)
        return false;
    Consulta q(u"SELECT C_TIPODECOMPROBANTE, DESCRIPCION FROM CAT_TIPODECOMPROBANTE "
               u"ORDER BY C_TIPODECOMPROBANTE ASC"_s);
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // The document kind is read once, before the rows; a kind that no entry lists yields no items.
    const QString clase = documento->currentText();
    QStringList elementos;
    QString texto;
    while (q.Siguiente()) {
        const QString descripcion = q.Valor(1).toString();
        // A row whose description matches several entries for this kind adds one item per entry,
        // and texto keeps the last esTexto match. For "Factura", the rows "I - Ingreso" and "T -
        // Traslado" give both items and leave texto as "I - Ingreso".
        for (const TipoComprobante &t : TiposComprobante()) {
            if (t.descripcion != descripcion || !t.documentos.contains(clase))
                continue;
            const QString elemento = q.Valor(0).toString() + u" - "_s + descripcion;
            elementos << elemento;
            if (t.esTexto)
                texto = elemento;
        }
    }
    // Vaciar runs with signals on, so the window hears the list emptied, while Agregar then keeps
    // the emptied text.
    LlenadoCombos::Vaciar(tipo);
    LlenadoCombos::Agregar(tipo, elementos);
    // Written last: the window refills its payment method and currency on
    // this change, and the item is then in the list.
    if (!texto.isEmpty())
        Mod_Helper_Pagos20::SeleccionarTextoCombo(tipo, texto);
    return true;
}

bool LlenarComboMetodoPagoPUE(QWidget *ventana, ErrorBD *error)
{
    QComboBox *metodo = LlenadoCombos::ComboDe(ventana, u"txtMetodoPago"_s, error);
    if (!metodo)
        return false;
    // The bound value limits the read to the "PUE" row, and with vaciar the combo then lists that
    // row alone.
    LlenadoCombos::Relleno relleno{
        u"SELECT C_METODOPAGO, DESCRIPCION FROM CAT_METODOPAGO WHERE C_METODOPAGO = ? "
        u"ORDER BY C_METODOPAGO ASC"_s,
        {u"PUE"_s}};
    relleno.vaciar = true;
    return LlenadoCombos::Llenar(metodo, relleno, error);
}

void MostrarRangoTasa(const QComboBox *tasa, CajaNumero *rango, QWidget *flechas, QLabel *etiqueta)
{
    const bool esRango = tasa->currentText() == TasaRango;
    // The label shows the box's maximum, or a default Decimal when it has none. The casts let the
    // three pointers form one initializer list.
    if (esRango)
        etiqueta->setText(u"0.000000 - "_s + Formato(rango->Maximo().value_or(Decimal()), PatronTasa));
    for (QWidget *w : {static_cast<QWidget *>(rango), flechas, static_cast<QWidget *>(etiqueta)})
        w->setEnabled(esRango);
}

} // namespace Mod_Consulta_Catalogos_33
