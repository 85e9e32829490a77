/*
 * Implements the shared fixture and helpers for the 3.x printout tests. Caso holds a test data
 * folder, a per-row database (m_base) and a temporary output folder (m_salida). Iniciar and
 * Terminar bracket a test class, while Preparar and Limpiar bracket each data row; Preparar passes
 * m_base and m_salida to FabricaCfdi33::PrepararCaso to fill. The free functions stamp a stored
 * document, rebuild a printout from its stored rows, and check a PDF's text or QR code through the
 * external tools pdftotext, pdftoppm and zbarimg, which they run via FabricaTimbres::Herramienta.
 */
#include "Impreso33Prueba.h"

#include "BaseDePrueba.h"
#include "FabricaTimbres.h"
#include "ImpresionRegistrada.h"
#include "RutasFuentes.h"
#include "VisoresPrueba.h"

#include "output/ConsultaImpresion.h"
#include "output/Reporte.h"
#include "pac/ModTimbre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace Impreso33Prueba {

bool Caso::Iniciar()
{
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    // Returns false before the registered printouts are installed, so a class whose data folder
    // lacks the seal installs nothing.
    if (!m_datos->isValid() || !m_datos->ConSelloSAT())
        return false;
    ImpresionRegistrada::Instalar();
    return true;
}

void Caso::Terminar()
{
    ImpresionRegistrada::Quitar();
    m_datos.reset();
}

bool Caso::Preparar()
{
    return FabricaCfdi33::PrepararCaso(m_base, Motor(), m_salida);
}

void Caso::Limpiar()
{
    // m_salida marks that Preparar ran; rows with no engine skip Preparar, and this return leaves
    // their viewers, case and database alone.
    if (!m_salida)
        return;
    VisoresPrueba::CerrarVisores();
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
    m_salida.reset();
}

QString Caso::Motor()
{
    // Takes the data tag's text before the first colon, so a tag "sqlite:3.3" gives "sqlite"; a
    // tag with no colon comes back whole.
    return QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
}

QString Caso::Pdf(const FabricaCfdi33::Documento &d) const
{
    // Series "A" and folio 12 give Salida()/A12.PDF.
    return QDir(Salida()).filePath(d.serie + QString::number(d.folio) + u".PDF"_s);
}

std::shared_ptr<InformeDocumento> Caso::Impreso(const FabricaCfdi33::Documento &d,
                                                const QString &formato) const
{
    FilasDocumento filas;
    ErrorBD error;
    // Reading and arming must both succeed; either failure logs the error's description and
    // returns null before any printout is created.
    if (!Reporte::LeerTablasDocumento(d.serie, d.folio, d.tabla, d.tablaLineas, filas, error) ||
        !Reporte::ArmarImpresion(filas, Reporte::VarianteImpresion::C, error)) {
        qWarning() << "no se leyó el documento:" << error.descripcion();
        return nullptr;
    }
    std::shared_ptr<InformeDocumento> informe = Reporte::CrearInforme(formato);
    if (!informe) {
        qWarning() << "no hay impreso" << formato;
        return nullptr;
    }
    informe->sSerie = d.serie;
    informe->lFolio = d.folio;
    // registros counts the lines held in d, not the rows read back from the database.
    informe->registros = d.lineas.size();
    informe->RUTA = Salida();
    informe->DESGLOCE = 1;
    informe->opcion = 1;
    informe->Watermark = {};
    informe->Asignar(std::move(filas));
    return informe;
}

bool Timbrar(const FabricaCfdi33::Documento &d)
{
    // Sealing fills TIMBRADO. The stamp parsed from that column then supplies the date, seal and
    // certificate, and any failure returns false before the UPDATE.
    if (!FabricaCfdi33::Sellar(d))
        return false;
    ModTimbre::Timbre t;
    QString motivo;
    const QString timbrado =
        Valor(u"SELECT TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio})
            .toString();
    if (!ModTimbre::LeerTimbre(timbrado, t, motivo))
        return false;
    return Ejecutar(u"UPDATE DATOSELECTRONICA SET FECHATIMBRADO = ?, SELLOSAT = ?, CERTIFICADOSAT = ? "
                    u"WHERE SERIE = ? AND FOLIO = ?"_s,
                    {t.fechaTimbrado, t.selloSat, t.noCertificadoSat, d.serie, d.folio});
}

QString Referencia(const QString &nombre)
{
    return QDir(RutasFuentes::Pruebas()).filePath(u"printouts/cfdi33/referencias/"_s + nombre);
}

QString DiferenciaConReferencia(const QString &pdf, const QString &nombre, bool escribir)
{
    QByteArray texto;
    // The "-" argument sends the text to standard output, captured into texto; a nonzero exit
    // returns before any reference is touched.
    if (FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &texto) != 0)
        return u"pdftotext falló con "_s + pdf;
    QFile referencia(Referencia(nombre));
    // Regenerating needs both the caller's escribir and the KANTELO_REGENERAR variable; the fresh
    // text then overwrites the reference and is read back below, so that comparison matches.
    if (escribir && qEnvironmentVariableIsSet("KANTELO_REGENERAR")) {
        QDir().mkpath(QFileInfo(referencia).absolutePath());
        if (!referencia.open(QIODevice::WriteOnly) || referencia.write(texto) != texto.size())
            return u"no se pudo escribir "_s + referencia.fileName();
        referencia.close();
    }
    if (!referencia.open(QIODevice::ReadOnly))
        return u"no hay referencia "_s + referencia.fileName();
    const QStringList real = QString::fromUtf8(texto).split(u'\n');
    const QStringList esperado = QString::fromUtf8(referencia.readAll()).split(u'\n');
    // Compares up to the longer list, where value(i) gives an empty string past the end: 3 printed
    // lines against a 4-line reference report "línea 4" with an empty printed side.
    for (int i = 0; i < qMax(real.size(), esperado.size()); ++i)
        if (real.value(i) != esperado.value(i))
            return u"línea %1:\n  impresa:  %2\n  esperada: %3"_s.arg(i + 1).arg(real.value(i),
                                                                                 esperado.value(i));
    return {};
}

QString TextoQR(const QString &pdf, const QString &carpeta)
{
    // With -singlefile, pdftoppm writes page 1 as "pagina" plus its own ".png" extension, hence
    // the png + ".png" passed to zbarimg.
    const QString png = QDir(carpeta).filePath(u"pagina"_s);
    if (FabricaTimbres::Herramienta(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s,
                                                    u"1"_s, u"-singlefile"_s, pdf, png}) != 0)
        return {};
    QByteArray leido;
    if (FabricaTimbres::Herramienta(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png + u".png"_s}, &leido) != 0)
        return {};
    // Trimming drops the newline that zbarimg ends its raw output with; if either tool fails, the
    // result is empty instead of a message.
    return QString::fromUtf8(leido).trimmed();
}

} // namespace Impreso33Prueba
