#include "Mod_Helper_CFDI40Visor.h"

#include "cfdi/cfdi32/Mod_ArchivoXML_32.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_40.h"
#include "core/base/ArchivoEntero.h"
#include "core/base/Dialogos.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/ClasesDocumento.h"
#include "core/db/Consulta.h"
#include "core/db/SeriesDocumentos.h"
#include "output/Reporte.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Mod_Helper_CFDI40 {

namespace {

using ClasesDocumento::Clase;

// What the browsers' commands read of a document before they act.
struct Estado {
    qint16 desglose = 0;
    qint16 impuestoPartida = 0;
    QString version;
    bool timbrado = false;
    QByteArray emitido;
};

bool Leer(const Clase &clase, const QString &serie, qint32 folio, Estado &estado, ErrorBD &error)
{
    estado = {};
    // A document saved before the version was kept is a 3.3 one.
    Consulta opciones(
        u"SELECT COALESCE(DESGLOCE, 1), COALESCE(IMPUESTOPARTIDA, 0), COALESCE(VERSIONCFDI, '3.3') "
        u"FROM "_s +
        QLatin1String(clase.tabla) + u" WHERE SERIE = ? AND FOLIO = ?"_s);
    opciones << serie << folio;
    if (!opciones.Ejecutar()) {
        error = opciones.Error();
        return false;
    }
    if (opciones.Siguiente()) {
        estado.desglose = qint16(opciones.Valor(0).toInt());
        estado.impuestoPartida = qint16(opciones.Valor(1).toInt());
        estado.version = opciones.Valor(2).toString();
    }
    if (clase.soloAnteriores)
        estado.version = u"3.3"_s;
    Consulta timbre(
        u"SELECT COALESCE(UUID, ''), XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    timbre << serie << folio;
    if (!timbre.Ejecutar()) {
        error = timbre.Error();
        return false;
    }
    if (timbre.Siguiente()) {
        estado.timbrado = !timbre.Valor(0).toString().trimmed().isEmpty();
        if (estado.timbrado && !timbre.Valor(1).isNull())
            estado.emitido = timbre.Valor(1).toByteArray();
    }
    return true;
}

void Avisar(QWidget *padre, const QString &contexto, const ErrorBD &error)
{
    ModEstandar::MostrarErrorGeneral(padre, contexto, ErrorManejado::De(error));
}

// The kind's driver over the stored rows, which it reads when it runs.
void Imprimir(const Clase &clase, const QString &serie, qint32 folio, const Estado &estado, qint16 opcion,
              bool abierto, QWidget *padre)
{
    const QString tipo = QLatin1String(clase.tipo);
    const auto &driver = tipo == u"FACTURA"_s ? Reporte::ImprimeFactura
                         : clase.tipoNota > 0 ? Reporte::ImprimeNotaCredito
                                              : Reporte::ImprimeReciboPago;
    if (!driver)
        return;
    Reporte::Impresion impresion;
    impresion.serie = serie;
    impresion.folio = folio;
    impresion.opcion = opcion;
    if (clase.tipoNota > 0)
        impresion.tipoNota = clase.tipoNota;
    impresion.impuestoPartida = estado.impuestoPartida;
    impresion.desglose = estado.desglose;
    impresion.version = estado.version;
    impresion.IsPreview = false;
    impresion.MustStateOpen = abierto;
    ErrorBD error;
    if (!driver(FilasDocumento(), impresion, error) && error.hay())
        Avisar(padre, tipo, error);
}

// The offer to stamp a document that is not stamped: false when the
// document could not be read.
bool Preparar(const Clase &clase, const QString &serie, qint32 folio, Estado &estado, QWidget *padre)
{
    ErrorBD error;
    if (!Leer(clase, serie, folio, estado, error)) {
        Avisar(padre, QLatin1String(clase.tipo), error);
        return false;
    }
    if (estado.timbrado)
        return true;
    if (estado.version == u"3.3"_s) {
        Mensajes::Mostrar(
            u"El CFDI no está timbrado, no se puede mandar a Timbrar ya que no se soporta el timbrado "
            u"para la versión 3.3, solo se visualizará"_s,
            Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, u"Visualizando Documento"_s);
        return true;
    }
    if (Mensajes::Mostrar(u"El CFDI no está timbrado , ¿Desea Intentar Timbrarlo? Presione Si para Intentar "
                          u"Timbrarlo ó Presione No para Cerrar.."_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si)
        return true;
    // Whatever the stamping says is its own to show; the document is
    // printed as it now stands, stamped or not.
    Mod_ArchivoXML_40::GenerarYTimbrarCFDI40(serie, folio, QLatin1String(clase.tipo));
    if (!Leer(clase, serie, folio, estado, error)) {
        Avisar(padre, QLatin1String(clase.tipo), error);
        return false;
    }
    Imprimir(clase, serie, folio, estado, 1, false, padre);
    return true;
}

// The 3.x writer of a note of that table: the credit note's as its
// subsystem installed it, the debit and discount notes' each for its own
// kind only.
Mod_ArchivoXML_33::EscritorXml EscritorNota32(const QString &tabla)
{
    if (tabla == u"NOTASCARGO"_s)
        return &Mod_ArchivoXML_33::GenerarXMLNotaCargo32;
    if (tabla == u"NOTASDESC"_s)
        return &Mod_ArchivoXML_33::GenerarXMLNotaDescuento32;
    return Mod_ArchivoXML_33::GenerarXMLNotaCredito32;
}

// The version's writer of a document that has no XML as issued.
bool EscribirVersion(const Clase &clase, const QString &serie, qint32 folio, const QString &version,
                     const QString &archivo, ErrorBD &error)
{
    const QString tabla = QLatin1String(clase.tabla);
    const bool nota = clase.tipoNota > 0;
    QString ruta;
    if (version == u"4.0"_s)
        return tabla == u"PAGOS_FAC"_s
                   ? Mod_ArchivoXML_40::GenerarXMLPagoCFDI40(serie, folio, archivo, &ruta, &error)
                   : Mod_ArchivoXML_40::GenerarXMLCFDI40(serie, folio, archivo, &ruta, &error);
    Mod_ArchivoXML_33::EscritorXml escritor;
    if (version == u"3.3"_s || version.trimmed().isEmpty())
        escritor = nota                      ? EscritorNota32(tabla)
                   : tabla == u"PAGOS_FAC"_s ? Mod_ArchivoXML_33::GenerarXMLPagoCFDI33
                                             : Mod_ArchivoXML_33::GenerarXMLCFDI33;
    // The stored original string tells the family the document was sealed
    // in, where the version column says otherwise: a 3.2 invoice must not be
    // written as 3.3, nor a 3.3 note as 3.2.
    Consulta cadena(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s);
    cadena << serie << folio;
    if (!cadena.Ejecutar()) {
        error = cadena.Error();
        return false;
    }
    const QString cabeza = cadena.Siguiente() ? cadena.Valor(0).toString().left(6) : QString();
    if (cabeza == u"||3.2|"_s || cabeza == u"||3.0|"_s) {
        if (tabla == u"FACTURAS"_s)
            escritor = Mod_ArchivoXML_33::GenerarXMLFactura32;
        else if (nota)
            escritor = EscritorNota32(tabla);
    } else if (cabeza == u"||3.3|"_s && nota) {
        escritor = Mod_ArchivoXML_33::GenerarXMLCFDI33;
    }
    if (!escritor) {
        error = ErrorBD::Rechazo(u"no hay quien escriba la versión "_s +
                                 (version.isEmpty() ? u"(vacía)"_s : version));
        return false;
    }
    return escritor(serie, folio, archivo, &ruta, &error);
}

} // namespace

void VisualizarCFDI(const QString &serie, qint32 folio, const QString &tipo, QWidget *padre)
{
    const Clase *clase = ClasesDocumento::DeTipo(tipo);
    Estado estado;
    if (!clase || !Preparar(*clase, serie, folio, estado, padre))
        return;
    Imprimir(*clase, serie, folio, estado, 0, true, padre);
}

void GeneraDuplicadoXML(const QString &serie, qint32 folio, const QString &tipo, QWidget *padre)
{
    const Clase *clase = ClasesDocumento::DeTipo(tipo);
    Estado estado;
    if (!clase || !Preparar(*clase, serie, folio, estado, padre))
        return;
    // Proposed in the folder where the document's own XML is.
    SeriesDocumentos::TipoSerie tipoSerie;
    ErrorBD error;
    const QString nombre = u"Duplicado"_s + serie.trimmed() + QString::number(folio) + u".xml"_s;
    const QString carpeta =
        SeriesDocumentos::TipoDeSerie(serie, tipoSerie, error) && !tipoSerie.carpeta.trimmed().isEmpty()
            ? tipoSerie.carpeta
            : QString();
    const QString archivo =
        Dialogos::Actual().GuardarArchivo(padre, QString(), QDir(carpeta).filePath(nombre), u"XML (*.xml)"_s);
    if (archivo.trimmed().isEmpty())
        return;
    error = {};
    bool escrito = false;
    if (!estado.emitido.isEmpty()) {
        // A stamped document is what it was issued as, whatever changed since.
        QString motivo;
        escrito = ModEstandar::EscribirArchivoEntero(archivo, estado.emitido, &motivo);
        if (!escrito)
            error = ErrorBD::Rechazo(motivo);
    } else {
        escrito = EscribirVersion(*clase, serie, folio, estado.version, archivo, error);
    }
    if (!escrito) {
        Mensajes::Mostrar(u"No se pudo generar el XML del CFDI "_s + serie.trimmed() +
                              QString::number(folio) + u": "_s + error.descripcion(),
                          Mensajes::Icono::Critico);
        return;
    }
    Mensajes::Mostrar(u"Documento Generado "_s + QFileInfo(archivo).fileName(), Mensajes::Icono::Ninguno);
}

} // namespace Mod_Helper_CFDI40
