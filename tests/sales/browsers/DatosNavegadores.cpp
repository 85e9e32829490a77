#include "DatosNavegadores.h"

#include "FabricaCancelacion.h"
#include "VentanasPrueba.h"

#include "doclines/GridDocumento.h"
#include "sales/browsers/FrmGridDocumentos.h"
#include "sales/browsers/RegistroConsultaDocumentos.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace DatosNavegadores {

bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida)
{
    return FabricaCancelacion::Preparar(base, motor, salida) &&
           Ejecutar(u"UPDATE USUARIOS SET PFACTURA = 1"_s) &&
           Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = NULL, CODIGOCANCELACION = NULL "
                    u"WHERE SERIE = 'A' AND FOLIO BETWEEN 127 AND 130"_s) &&
           Ejecutar(
               u"UPDATE DATOSELECTRONICA SET UUID = 'U-' || FOLIO WHERE SERIE = 'A' AND FOLIO IN (127, 128)"_s) &&
           Ejecutar(
               u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '211' WHERE SERIE = 'A' AND FOLIO = 128"_s) &&
           Ejecutar(
               u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = '201' WHERE SERIE = 'A' AND FOLIO = 126"_s) &&
           Ejecutar(u"UPDATE FACTURAS SET CANCELADA = NULL WHERE SERIE = 'A' AND FOLIO = 129"_s) &&
           Ejecutar(u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, CANCELADA, NOMBRE) "
                    u"VALUES ('S1', 'NC', 1, 0, 'NOTA')"_s) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, CODIGOCANCELACION) "
                    u"VALUES ('NC', 1, 'U-NC1', '214')"_s);
}

void Grabar(QStringList &llamadas, const bool &respuesta)
{
    const auto anotar = [&llamadas](const char *que) {
        return [&llamadas, que](const QString &serie, qint32 folio, const QString &tipo, QWidget *) {
            llamadas << QString::fromLatin1(que) + u" "_s + serie + u" "_s + QString::number(folio) + u" "_s +
                            tipo;
        };
    };
    FrmGridDocumentos::VisualizarCFDI = anotar("ver");
    FrmGridDocumentos::GeneraDuplicadoXML = anotar("xml");
    FrmGridDocumentos::CancelarDocumento = [&llamadas, &respuesta](const QString &serie, qint32 folio,
                                                                   const QString &tipo) {
        llamadas << u"cancelar "_s + serie + u" "_s + QString::number(folio) + u" "_s + tipo;
        const QString tabla = tipo == u"NOTA"_s ? u"NOTASCRED"_s : u"FACTURAS"_s;
        Ejecutar(u"UPDATE "_s + tabla + u" SET CANCELADA = 1 WHERE SERIE = ? AND FOLIO = ?"_s,
                 {serie, folio});
        return respuesta;
    };
    FrmGridDocumentos::ConsultaEstatusSAT = [&llamadas, &respuesta](const QString &serie, int folio,
                                                                    const QString &modo) {
        llamadas << u"estatus "_s + serie + u" "_s + QString::number(folio) + u" "_s + modo;
        return respuesta;
    };
}

void Soltar()
{
    FrmGridDocumentos::VisualizarCFDI = nullptr;
    FrmGridDocumentos::GeneraDuplicadoXML = nullptr;
    FrmGridDocumentos::CancelarDocumento = nullptr;
    FrmGridDocumentos::ConsultaEstatusSAT = nullptr;
    FrmGridDocumentos::CargaConfiguracionCorreo = nullptr;
}

bool Escenario::Iniciar(const QString &motor)
{
    if (!Preparar(base, motor, salida))
        return false;
    RegistroConsultaDocumentos::RegistrarVentanas();
    llamadas.clear();
    respuesta = true;
    Grabar(llamadas, respuesta);
    mensajes = std::make_unique<MensajesGrabadora>();
    errores = std::make_unique<CierreVentanaErrores>();
    return true;
}

QString Escenario::Terminar(const QStringList &ventanas)
{
    QString descripcion;
    if (errores && errores->veces > 0)
        descripcion = errores->descripcion.isEmpty() ? u"error de base de datos"_s : errores->descripcion;
    errores.reset();
    CerrarYQuitar(ventanas);
    Soltar();
    mensajes.reset();
    base.Limpiar();
    salida.reset();
    return descripcion;
}

QStringList Lista(const QTableWidget *grid)
{
    QStringList filas;
    for (int r = 1; r <= Renglones(grid); ++r)
        filas << QString(Celda(grid, r, 0) + Celda(grid, r, 1) + u" "_s + Celda(grid, r, 5)).trimmed();
    return filas;
}

bool Elegir(FrmGridDocumentos *f, const QString &documento)
{
    for (int r = 1; r <= Renglones(f->MSFGDocumentos); ++r)
        if (Celda(f->MSFGDocumentos, r, 0) + Celda(f->MSFGDocumentos, r, 1) == documento) {
            f->MSFGDocumentos->setCurrentCell(r - 1, 0);
            return true;
        }
    return false;
}

} // namespace DatosNavegadores
