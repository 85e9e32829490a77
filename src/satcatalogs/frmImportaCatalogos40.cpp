/*
 * Imports catalog sheets from an Excel workbook. The user picks a file or downloads the template,
 * then imports either the one catalog named in the combo or every listed catalog whose table
 * exists. ImportarSegunNombre routes each name to the 3.3 catalog importer, the payment module or
 * the foreign-trade importer. The download reads its host from settings, writes the file whole
 * into the data folder and puts its path in the file box. m_ultimoArchivo holds the last chosen or
 * downloaded path, so a cancelled dialog restores it.
 */
#include "frmImportaCatalogos40.h"

#include "ImportacionCatalogos.h"
#include "core/base/Ajustes.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Dialogos.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/net/PeticionHttp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The host the catalog template is downloaded from; empty: nothing opens.
const Ajuste<QString> ServidorPlantillas(u"Servicios"_s, u"ServidorPlantillas"_s, QString());
// This path is appended to the host, and its file name also names the local copy.
const QString RutaPlantilla = u"/templates/CFDI4.0/PlantillaCatalogosCFDI4.0.xls"_s;

const QString TituloEntrada = u"Importación de Catálogos"_s;
const QString TituloSistema = u"ZORVATCFDI"_s;

// Writes the whole file or nothing; the reason of a failure, or empty.
QString Guardar(const QString &ruta, const QByteArray &contenido)
{
    // Creates the destination folder first. mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return u"no se pudo crear la carpeta "_s + QDir::toNativeSeparators(QFileInfo(ruta).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves any earlier copy in place.
    QSaveFile archivo(ruta);
    // The checks stop at the first failing step, so errorString describes that step.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(contenido) != contenido.size() || !archivo.commit())
        return u"no se pudo guardar "_s + QDir::toNativeSeparators(ruta) + u": "_s + archivo.errorString();
    return {};
}

void Avisar(const QString &texto, const QString &titulo)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
}

QFont Negrita(const QWidget *ventana)
{
    QFont letra = ventana->font();
    letra.setBold(true);
    return letra;
}

} // namespace

const QStringList &frmImportaCatalogos40::Catalogos()
{
    // The list is built on the first call. The combo shows it in this order, and ImportarTodos
    // walks it in the same order.
    static const QStringList catalogos = {
        u"Aduana"_s,         u"ClavePedimento"_s,     u"ClaveProdServ"_s,  u"ClaveUnidad"_s,   u"CodigoPostal"_s,
        u"Colonia"_s,        u"EntidadesFederativas"_s, u"Estados"_s,      u"Exportacion"_s,   u"FormaPago"_s,
        u"FraccionArancelaria"_s, u"INCOTERM"_s,      u"Impuesto"_s,       u"Localidad"_s,     u"Meses"_s,
        u"MetodoPago"_s,     u"Moneda"_s,             u"MotivoTraslado"_s, u"Municipio"_s,     u"NumPedimentoAduana"_s,
        u"ObjetoImp"_s,      u"Pais"_s,               u"PatenteAduanal"_s, u"Periodicidad"_s,  u"RegimenFiscal"_s,
        u"TasaOCuota"_s,     u"TipoCadenaPago"_s,     u"TipoDeComprobante"_s, u"TipoFactor"_s, u"TipoInmueble"_s,
        u"TipoOperacion"_s,  u"TipoRelacion"_s,       u"UnidadAduana"_s,   u"UsoCFDI"_s,
    };
    return catalogos;
}

bool frmImportaCatalogos40::ImportarSegunNombre(const QString &archivo, const QString &catalogo)
{
    // Letter case counts: a name typed otherwise goes to the foreign-trade
    // module, which does not know it either.
    for (const ImportacionCatalogos::Catalogo &c : ImportacionCatalogos::Catalogos33())
        if (c.nombre == catalogo)
            return Mod_Tablas_Catalogos_33::ImportarCatalogo(archivo, catalogo);
    if (catalogo == u"TipoCadenaPago")
        return Mod_Pagos_33::ImportarCatalogoTipoCadenaPago(archivo, catalogo);
    // Any other name, including a misspelled or unknown one, falls through to the foreign-trade
    // importer, and its result is returned as it is.
    return Mod_Tablas_Complemento_CE::ImportarCatalogoComercioExterior(archivo, catalogo);
}

QString frmImportaCatalogos40::DireccionPlantilla()
{
    // A host, reached over https; a setting that names its scheme keeps it.
    const QString servidor = ServidorPlantillas.valor().trimmed();
    if (servidor.isEmpty())
        return {};
    return (servidor.contains(u"://"_s) ? servidor : u"https://"_s + servidor) + RutaPlantilla;
}

QString frmImportaCatalogos40::ArchivoPlantilla()
{
    // Only the file name of RutaPlantilla is kept, placed in the data folder.
    return QDir(ModEstandar::CarpetaDatos()).filePath(QFileInfo(RutaPlantilla).fileName());
}

frmImportaCatalogos40::frmImportaCatalogos40(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmImportaCatalogos40"_s);
    setWindowTitle(u"Importar Catálogos CFDI 4.0"_s);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(Twips(5910), Twips(3795));

    using namespace Controles;
    cmdDescargarPlantilla =
        Boton(this, "cmdDescargarPlantilla", u"Descargar Plantilla"_s, RectTwips(3240, 120, 2535, 615));
    auto *marco = new QFrame(this);
    marco->setObjectName(u"Frame1"_s);
    marco->setFrameShape(QFrame::Box);
    marco->setGeometry(RectTwips(75, 840, 5775, 2055));
    const Aspecto negrita{{}, Negrita(this)};
    Label1 = Etiqueta(marco, "Label1", u"Archivo Excel:"_s, RectTwips(120, 240, 1335, 255), negrita);
    txtArchivoExcel = Caja(marco, "txtArchivoExcel", RectTwips(120, 480, 4575, 285));
    cmdCargar = Boton(marco, "cmdCargar", u"Buscar"_s, RectTwips(4800, 435, 800, 600));
    Label2 = Etiqueta(marco, "Label2", u"Catálogo a Importar:"_s, RectTwips(120, 1080, 1815, 255), negrita);
    cmbCatalogos40 = new QComboBox(marco);
    cmbCatalogos40->setObjectName(u"cmbCatalogos40"_s);
    cmbCatalogos40->setGeometry(RectTwips(120, 1320, 4575, 315));
    Controles::Editable(cmbCatalogos40);
    cmbCatalogos40->addItems(Catalogos());
    // No catalog is selected at start and the edit text is empty, so Importar without a choice
    // gives a warning.
    cmbCatalogos40->setCurrentIndex(-1);
    cmbCatalogos40->setEditText(QString());
    cmdImportar = Boton(marco, "cmdImportar", u"Importar"_s, RectTwips(4800, 1320, 800, 600));
    chkTodos = Colocar<QCheckBox>(marco, "chkTodos", u"Importar Todos"_s, RectTwips(120, 1680, 1455, 255));
    Label3 = Etiqueta(this, "Label3",
                      u"La importación de algunos catálogos puede demorar varios minutos. Por favor no "
                      "interrumpa el proceso."_s,
                      RectTwips(240, 3120, 4455, 495), {{}, {}, {}, true});
    cmdSalir = BotonSalida(this, "cmdSalir", u"Salir"_s, RectTwips(4920, 3120, 800, 600));

    connect(cmdCargar, &QPushButton::clicked, this, &frmImportaCatalogos40::cmdCargar_Click);
    connect(cmdDescargarPlantilla, &QPushButton::clicked, this, &frmImportaCatalogos40::cmdDescargarPlantilla_Click);
    connect(cmdImportar, &QPushButton::clicked, this, &frmImportaCatalogos40::cmdImportar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
}

void frmImportaCatalogos40::cmdCargar_Click()
{
    const QString elegido =
        Dialogos::Actual().AbrirArchivo(this, QString(), QString(), QString());
    // A cancelled dialog returns empty. The box then shows the previous file again, replacing any
    // text typed into it.
    if (!elegido.isEmpty())
        m_ultimoArchivo = elegido;
    txtArchivoExcel->setText(m_ultimoArchivo);
}

void frmImportaCatalogos40::cmdDescargarPlantilla_Click()
{
    const QString direccion = DireccionPlantilla();
    const QString destino = ArchivoPlantilla();
    QString motivo;
    if (direccion.isEmpty()) {
        motivo = u"no hay dirección de descarga en los ajustes (Servicios/ServidorPlantillas)"_s;
    } else {
        // The wait cursor covers the blocking request and is restored before any message appears.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const PeticionHttp::Respuesta r = PeticionHttp::Obtener(QUrl(direccion), PeticionHttp::TiempoEspera());
        QApplication::restoreOverrideCursor();
        // The reasons are checked in order: no answer, then a status other than 200, then an empty
        // body. Otherwise Guardar's result is used, which is empty on success.
        if (!r.contesto)
            motivo = r.textoEstado;
        else if (r.estado != 200)
            motivo = u"el servidor respondió "_s + QString::number(r.estado) + u" "_s + r.textoEstado;
        else if (r.cuerpo.isEmpty())
            motivo = u"el servidor no envió el archivo"_s;
        else
            motivo = Guardar(destino, r.cuerpo);
    }
    // The folder is named in the failure message so the user can put a manually downloaded copy
    // there.
    const QString carpeta = QDir::toNativeSeparators(QFileInfo(destino).absolutePath());
    if (!motivo.isEmpty()) {
        Mensajes::Mostrar(u"No se pudo descargar la Plantilla"_s +
                              (direccion.isEmpty() ? QString() : u" de "_s + direccion) + u": "_s + motivo +
                              u".\r\nDescárguela desde otro equipo o con el navegador, guárdela en "_s + carpeta +
                              u" (o en otra carpeta) y elíjala con el botón Buscar."_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"Descargar Plantilla"_s);
        return;
    }
    // A successful download is remembered just like a file chosen with Buscar.
    m_ultimoArchivo = destino;
    txtArchivoExcel->setText(destino);
    Avisar(u"Plantilla descargada en "_s + QDir::toNativeSeparators(destino) + u"."_s, TituloEntrada);
}

void frmImportaCatalogos40::cmdImportar_Click()
{
    const QString archivo = txtArchivoExcel->text().trimmed();
    // The trimmed values are written back so the boxes show exactly what will be imported.
    txtArchivoExcel->setText(archivo);
    const QString catalogo = cmbCatalogos40->currentText().trimmed();
    cmbCatalogos40->setEditText(catalogo);
    if (archivo.isEmpty()) {
        Avisar(u"Se debe especificar el nombre del Archivo."_s, TituloEntrada);
        return;
    }
    const QString minusculas = archivo.toLower();
    // The extension check ignores letter case: "Datos.XLSX" passes and "datos.csv" is refused.
    if (!minusculas.endsWith(u".xls") && !minusculas.endsWith(u".xlsx")) {
        Avisar(u"Se debe especificar el Archivo de Excel."_s, TituloEntrada);
        return;
    }
    // The button is disabled for the import and re-enabled at the end; no branch after this
    // returns early, so it is always re-enabled.
    cmdImportar->setEnabled(false);
    if (chkTodos->isChecked()) {
        ImportarTodos(archivo);
    } else if (!catalogo.isEmpty()) {
        if (ImportarSegunNombre(archivo, catalogo))
            Avisar(u"Catálogo Importado Exitosamente."_s, TituloSistema);
        else
            Avisar(u"No se pudo realizar la importación del Catálogo."_s, TituloSistema);
    } else {
        Avisar(u"Se debe especificar el Catálogo a importar."_s, u"Importación de Datos"_s);
    }
    cmdImportar->setEnabled(true);
}

void frmImportaCatalogos40::ImportarTodos(const QString &archivo)
{
    QStringList importados;
    QStringList erroneos;
    // The loop moves the combo's selection through every item, so afterwards the combo shows the
    // last catalog.
    for (int i = 0; i < cmbCatalogos40->count(); ++i) {
        cmbCatalogos40->setCurrentIndex(i);
        const QString catalogo = cmbCatalogos40->currentText();
        // Catalogs the database keeps no table for are no one's failure.
        if (!ImportacionCatalogos::ExisteTabla(catalogo))
            continue;
        (ImportarSegunNombre(archivo, catalogo) ? importados : erroneos) << catalogo;
    }
    // An empty list is shown as "0".
    const auto lista = [](const QStringList &nombres) {
        return nombres.isEmpty() ? u"0"_s : nombres.join(u", "_s);
    };
    Avisar(u"Cátalogos importados correctamente: "_s + lista(importados) + u". \r\nCatálogos erroneos: "_s +
               lista(erroneos) + u". "_s,
           TituloSistema);
}
