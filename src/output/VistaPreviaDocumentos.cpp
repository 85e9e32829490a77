#include "VistaPreviaDocumentos.h"

#include "InformeDocumento.h"
#include "MarcoDocumento.h"

#include "satcatalogs/Mod_Consulta_Catalogos_V40_PDF.h"

#include <QHash>

#include <functional>

using namespace Qt::StringLiterals;

namespace ReportePreview {

namespace {

using Reporte::ClaseMarco;
using Reporte::PartesMarco;

// The print columns shown with their catalog's key, and the catalog.
struct ColumnaCatalogo {
    QString columna;
    QString catalogo;
};

const QList<ColumnaCatalogo> &ColumnasCatalogo()
{
    static const QList<ColumnaCatalogo> columnas = {
        {u"MONEDA"_s, u"CAT_MONEDA"_s},           {u"MetodoPago"_s, u"CAT_METODOPAGO"_s},
        {u"Regimen"_s, u"CAT_REGIMENFISCAL"_s},   {u"formapago"_s, u"CAT_FORMAPAGO"_s},
        {u"usocfdi"_s, u"CAT_USOCFDI"_s},         {u"claveunidad"_s, u"CAT_CLAVEUNIDAD"_s},
        {u"claveprodserv"_s, u"CAT_CLAVEPRODSERV"_s},
    };
    return columnas;
}

// "key - description" of the value in the catalog, or the value itself.
bool TextoCatalogo(const QString &catalogo, const QVariant &valor, QVariant &texto, ErrorBD &error)
{
    texto = valor;
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return true;
    for (const QString &campo : {u"Descripcion"_s, u"Clave"_s}) {
        ErrorBD fallo;
        const QString encontrado =
            Mod_Consulta_Catalogos_V40_PDF::TraerClaveDescripcion(catalogo, campo, valor.toString(), &fallo);
        if (fallo.hay()) {
            error = fallo;
            return false;
        }
        if (!encontrado.isEmpty()) {
            texto = encontrado;
            return true;
        }
    }
    return true;
}

// What sets one preview apart: the rows its frame comes from, what of the
// frame its layout takes, and the layout.
struct ClasePreview {
    ClaseMarco marco;
    PartesMarco partes;
    QString formato;
};

bool Mostrar(const ClasePreview &clase, const FilasDocumento &filas, const Reporte::Impresion &impresion,
             const std::function<void(InformeDocumento &)> &propios, ErrorBD &error)
{
    const std::shared_ptr<InformeDocumento> informe = Reporte::CrearInforme(clase.formato);
    if (!informe) {
        error = ErrorBD::Rechazo(Reporte::MensajeSinFormato(clase.formato));
        return false;
    }
    // Everything is read before the layout takes anything: a failed read
    // shows nothing half filled.
    Reporte::Marco marco;
    if (!Reporte::ReunirMarco(filas, clase.marco, impresion, marco, error))
        return false;
    FilasDocumento propias = filas;
    if (!TextosCatalogo(propias.impresion, error))
        return false;
    informe->Asignar(std::move(propias));
    Reporte::AplicarMarco(marco, *informe, clase.partes);
    informe->opcion = impresion.opcion;
    // The rows were never saved: the viewer stays open and nothing is
    // written, whatever opcion says.
    informe->IsPreview = true;
    informe->MustStateOpen = true;
    propios(*informe);
    return Reporte::MostrarDocumento(informe, error);
}

} // namespace

bool TextosCatalogo(FilasInforme &impresion, ErrorBD &error)
{
    // The same value repeats on every line: each is looked up once.
    QHash<QString, QVariant> vistos;
    for (const ColumnaCatalogo &c : ColumnasCatalogo()) {
        const int i = impresion.Indice(c.columna);
        if (i < 0)
            continue;
        for (QVariantList &fila : impresion.filas) {
            if (i >= fila.size())
                continue;
            const QString llave = c.catalogo + u'\n' + fila.at(i).toString();
            auto it = vistos.constFind(llave);
            if (it == vistos.constEnd()) {
                QVariant texto;
                if (!TextoCatalogo(c.catalogo, fila.at(i), texto, error))
                    return false;
                it = vistos.insert(llave, texto);
            }
            // A NULL stays NULL: the layout prints it empty.
            if (!fila.at(i).isNull())
                fila[i] = *it;
        }
    }
    return true;
}

bool VistaPreviaFactura(const FilasDocumento &filas, const Reporte::Impresion &impresion, ErrorBD &error)
{
    static const ClasePreview factura = {{u"FACTURAS"_s, u"DETFAC"_s, SeriesDocumentos::ListaCarpetas::Documentos},
                                         PartesMarco::Factura,
                                         u"ArFactura33Preview"_s};
    return Mostrar(
        factura, filas, impresion, [&impresion](InformeDocumento &informe) { informe.DESGLOCE = impresion.desglose; },
        error);
}

bool VistaPreviaNotaCredito(const FilasDocumento &filas, const Reporte::Impresion &impresion, ErrorBD &error)
{
    static const auto nota = [](const QString &tabla, const QString &lineas) {
        return ClasePreview{
            {tabla, lineas, SeriesDocumentos::ListaCarpetas::Documentos}, PartesMarco::Nota, u"ArNotas33Preview"_s};
    };
    static const ClasePreview notas[] = {
        nota(u"NOTASCRED"_s, u"DETNCRED"_s),
        nota(u"NOTASCARGO"_s, u"DETNCARGO"_s),
        nota(u"NOTASDESC"_s, u"DETNDESC"_s),
    };
    const qint16 tipo = impresion.tipoNota;
    if (tipo < 1 || tipo > 3) {
        error = ErrorBD::Rechazo(u"No existe el tipo de nota "_s + QString::number(tipo));
        return false;
    }
    const ClasePreview &clase = notas[tipo - 1];
    return Mostrar(
        clase, filas, impresion,
        [&](InformeDocumento &informe) {
            if (auto *miembros = dynamic_cast<MiembrosNotaPreview *>(&informe)) {
                miembros->Tabla = tipo;
                miembros->TABLANOTA = clase.marco.tabla;
            }
        },
        error);
}

} // namespace ReportePreview
