/*
 * Builds a fixed-size window with an export group and an import group, and wires their buttons.
 * Export only opens the chosen catalog's listing through Informe::Mostrar. Import takes two steps.
 * Cargar, which needs a catalog chosen, fills the file box from an open dialog and enables
 * Importar. Importar then calls ModImportacion::Importar on the box's path, keeps the counts and
 * hands the result to Informar for the messages. The box is emptied once an import has been tried,
 * so the next one starts from Cargar or a typed path.
 */
#include "frmImpExp.h"

#include "arRepArticulos.h"
#include "arRepClientes.h"

#include "core/base/Colocar.h"
#include "core/base/Geometria.h"
#include "core/base/Controles.h"
#include "core/base/Dialogos.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using ModImportacion::Catalogo;
using Fin = ModImportacion::Resultado::Fin;

namespace {

// Informational message with a single Aceptar button; without a title the application's own is
// used.
void Avisar(const QString &texto, const QString &titulo = Mensajes::TituloAplicacion)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
}

// Title for read errors: any catalog other than Articulos gets the customers' title.
QString TituloLectura(Catalogo catalogo)
{
    return catalogo == Catalogo::Articulos ? u"Importaciòn de Articulos"_s : u"Importaciòn de Clientes"_s;
}

const QString TituloDatos = u"Importación de Datos"_s;

} // namespace

// Sizes pass through Twips and RectTwips, and the window cannot be resized. The title bar loses
// its minimize, maximize and close buttons, so Salir, wired to close, is the window's own way out.
frmImpExp::frmImpExp(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmImpExp"_s);
    setWindowTitle(u" "_s);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowCloseButtonHint));
    setFixedSize(Twips(7455), Twips(4650));
    // Without auto-fill, the white Window colour set below would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);

    using namespace Controles;
    Label3 = Etiqueta(this, "Label3", u"Importar /  Exportar"_s, RectTwips(240, 120, 4000, 360),
                      {{}, LetraTitulo(this)});

    fraExportar = new QGroupBox(u"Seleccione el Catálogo a Exportar"_s, this);
    fraExportar->setObjectName(u"fraExportar"_s);
    fraExportar->setGeometry(RectTwips(120, 600, 7215, 975));
    OptExpArt = Colocar<QRadioButton>(fraExportar, "OptExpArt", u"Catálogo Artículos"_s, RectTwips(240, 360, 2400, 300));
    OptExpCli = Colocar<QRadioButton>(fraExportar, "OptExpCli", u"Catálogo Clientes"_s, RectTwips(2760, 360, 2400, 300));
    cmdExportar = Boton(fraExportar, "cmdExportar", u"Exportar"_s, RectTwips(5880, 240, 1200, 495));

    fraImportar = new QGroupBox(u"Seleccione el Catalogo a Importar"_s, this);
    fraImportar->setObjectName(u"fraImportar"_s);
    fraImportar->setGeometry(RectTwips(120, 1680, 7215, 2175));
    OptArticulos =
        Colocar<QRadioButton>(fraImportar, "OptArticulos", u"Catálogo de Articulos"_s, RectTwips(240, 360, 2400, 300));
    OptClientes =
        Colocar<QRadioButton>(fraImportar, "OptClientes", u"Catálogo de Clientes"_s, RectTwips(2760, 360, 2400, 300));
    lblarchivo = Etiqueta(fraImportar, "lblarchivo", u"Archivo de Excel:"_s, RectTwips(240, 840, 1800, 255));
    txtNomArchivo = Caja(fraImportar, "txtNomArchivo", RectTwips(240, 1100, 5500, 315));
    cmdCargar = Boton(fraImportar, "cmdCargar", u"Cargar"_s, RectTwips(5880, 1020, 1200, 495));
    cmdImportar = Boton(fraImportar, "cmdImportar", u"Importar"_s, RectTwips(5880, 1560, 1200, 495));
    cmdCancelar = BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(6120, 3960, 1200, 495));

    // Holds the sheet's name for the readers; the user never sees it.
    cmbDocumento = new QComboBox(this);
    cmbDocumento->setObjectName(u"cmbDocumento"_s);
    cmbDocumento->addItems({u"ARTICULOS"_s, u"CLIENTES"_s});
    cmbDocumento->setGeometry(RectTwips(7600, 0, 1500, 315));
    FueraDeVista(cmbDocumento);

    connect(cmdCargar, &QPushButton::clicked, this, &frmImpExp::cmdCargar_Click);
    connect(cmdImportar, &QPushButton::clicked, this, &frmImpExp::cmdImportar_Click);
    connect(cmdExportar, &QPushButton::clicked, this, &frmImpExp::cmdExportar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
}

// A catalog must be chosen before a file is asked for. A cancelled dialog returns an empty name,
// which leaves m_ultimoArchivo as it was, so the box gets the previous file back. If no file has
// been picked yet, the box stays empty and Importar is disabled.
void frmImpExp::cmdCargar_Click()
{
    if (!OptArticulos->isChecked() && !OptClientes->isChecked()) {
        Avisar(u"Seleccione una opción a Importar"_s);
        return;
    }
    const QString elegido =
        Dialogos::Actual().AbrirArchivo(this, QString(), ModEstandar::CarpetaDatos() + u'/', QString());
    if (!elegido.isEmpty())
        m_ultimoArchivo = elegido;
    txtNomArchivo->setText(m_ultimoArchivo);
    cmdImportar->setEnabled(!txtNomArchivo->text().isEmpty());
}

// The counts go to zero first, so an import that stops early leaves zeros behind. Importar stays
// disabled until the messages are done, which blocks a second start on the same file.
void frmImpExp::cmdImportar_Click()
{
    totalregistros = 0;
    totalregistrados = 0;
    cmdImportar->setEnabled(false);
    if (txtNomArchivo->text().isEmpty()) {
        Avisar(u"Se debe especificar el nombre del Archivo"_s, TituloDatos);
        cmdImportar->setEnabled(true);
        return;
    }
    // With neither option checked nothing is imported; the button comes back and the box is still
    // cleared.
    if (OptArticulos->isChecked() || OptClientes->isChecked()) {
        const Catalogo catalogo = OptArticulos->isChecked() ? Catalogo::Articulos : Catalogo::Clientes;
        cmbDocumento->setCurrentText(ModImportacion::Hoja(catalogo));
        // The wait cursor covers only the import and is restored before any message, so the
        // dialogs show the normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ModImportacion::Resultado resultado = ModImportacion::Importar(catalogo, txtNomArchivo->text());
        QApplication::restoreOverrideCursor();
        totalregistros = resultado.totalRegistros;
        totalregistrados = resultado.totalRegistrados;
        Informar(catalogo, resultado);
    }
    cmdImportar->setEnabled(true);
    txtNomArchivo->clear();
}

// Each failing end shows its message and returns; only Importado and ConErrores reach the summary.
// The messages read the file name from the box, so it must still hold it here; cmdImportar_Click
// clears it afterwards. SinProveedor shows two messages in a row.
void frmImpExp::Informar(Catalogo catalogo, const ModImportacion::Resultado &resultado)
{
    const QString hoja = ModImportacion::Hoja(catalogo);
    switch (resultado.fin) {
    case Fin::SinArchivo:
        Avisar(u"No existe el archivo "_s + QDir::toNativeSeparators(txtNomArchivo->text()), TituloDatos);
        return;
    case Fin::SinProveedor:
        Avisar(u"Ocurrio un error, no cuenta con el proveedor especificado"_s, u"Importaciòn de Documentos"_s);
        Avisar(u"No se encontro el proveedor de servicios"_s);
        return;
    case Fin::LibroIlegible:
        Avisar(LibroExcel::TextoIlegible(txtNomArchivo->text(), resultado.razon), TituloDatos);
        return;
    case Fin::SinHoja:
        Avisar(u"El libro no tiene la hoja "_s + hoja, TituloDatos);
        return;
    case Fin::SinEncabezados:
        Avisar(u"Faltan en la hoja "_s + hoja + u" las columnas: "_s + resultado.faltantes.join(u", "_s), TituloDatos);
        return;
    case Fin::SinRegistros:
        Avisar(u"No Existen registros "_s);
        return;
    case Fin::ErrorLectura:
        Avisar(u"Ocurrio un error intentelo mas tarde"_s, TituloLectura(catalogo));
        return;
    case Fin::ErrorBaseDatos:
        // The routine name passed along tells which catalog's save failed.
        ModEstandar::MostrarErrorBaseDatos(this,
                                           catalogo == Catalogo::Articulos ? u"frmImpExp.GuardarArticulos"_s
                                                                           : u"frmImpExp.GuardarClientes"_s,
                                           ErrorManejado::De(resultado.error));
        return;
    case Fin::Importado:
    case Fin::ConErrores:
        break;
    }
    txtNomArchivo->clear();
    Avisar(ModImportacion::Resumen(resultado), u"Importación Documentos"_s);
}

// Builds a fresh listing on each click and hands it to the preview. With no export option chosen,
// the user is asked for one.
void frmImpExp::cmdExportar_Click()
{
    if (OptExpArt->isChecked())
        Informe::Mostrar(std::make_shared<arRepArticulos>());
    else if (OptExpCli->isChecked())
        Informe::Mostrar(std::make_shared<arRepClientes>());
    else
        Avisar(u"Seleccione una opción a Exportar"_s);
}
