#include "ImagensPadrao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString imgp_Tema = QStringLiteral("breeze");

// Where Debian installs icon themes, besides what Qt already searches.
const char *const imgp_PastaIcones = "/usr/share/icons";

QIcon imgp_IconeDaLista(const QList<TImagemTema> &lista, int indice)
{
    for (const TImagemTema &imagem : lista) {
        if (imagem.Indice == indice)
            return QIcon::fromTheme(QString::fromLatin1(imagem.Icone));
    }
    return QIcon();
}

bool imgp_TemaInstalado(const QStringList &pastas)
{
    for (const QString &pasta : pastas) {
        if (QFileInfo::exists(QDir(pasta).filePath(imgp_Tema + QStringLiteral("/index.theme"))))
            return true;
    }
    return false;
}

} // namespace

bool CarregarImagens()
{
    QStringList pastas = QIcon::themeSearchPaths();
    for (const QString &pasta : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                          QStandardPaths::LocateDirectory)) {
        if (!pastas.contains(pasta))
            pastas.append(pasta);
    }
    if (!pastas.contains(QString::fromLatin1(imgp_PastaIcones)))
        pastas.append(QString::fromLatin1(imgp_PastaIcones));
    QIcon::setThemeSearchPaths(pastas);
    QIcon::setThemeName(imgp_Tema);
    QApplication::setWindowIcon(IconePrograma());
    return imgp_TemaInstalado(pastas);
}

QString NomeTemaImagens()
{
    return imgp_Tema;
}

// ---- ImagePadrao

const QList<TImagemTema> &ImagePadrao()
{
    static const QList<TImagemTema> lista = {
        {0, "address-book-new"},        // create book, inscribe
        {1, "list-add"},                // add
        {2, "edit-copy"},               // copy
        {4, "dialog-ok-apply"},         // finish
        {5, "document-open-folder"},    // file, archive
        {6, "view-refresh"},            // refresh, redo
        {7, "go-next-view"},            // next step
        {8, "wallet-open"},             // post payment (settle)
        {9, "accessories-calculator"},  // calculate, evaluate
        {10, "dialog-cancel"},          // cancel
        {11, "dialog-ok"},              // confirm, OK, select
        {12, "go-previous"},            // back (previous)
        {13, "remove-link"},            // unlink
        {14, "go-first"},               // first
        {16, "go-next"},                // next, continue
        {17, "insert-link"},            // processes, link
        {18, "go-last"},                // last
        {20, "document-edit"},          // edit
        {21, "x-office-document"},      // layout, document
        {22, "edit-delete"},            // delete
        {23, "document-export"},        // export
        {24, "window-close"},           // close
        {25, "dialog-filters"},         // filter (an empty funnel)
        {26, "view-filter"},            // filter (one is applied: a full funnel)
        {27, "office-chart-bar"},       // chart (bars)
        {29, "office-chart-pie"},       // chart (pie)
        {31, "document-import"},        // import
        {32, "document-print"},         // print
        {33, "edit-clear"},             // clear
        {34, "view-history"},           // memory, amendments
        {35, "document-new"},           // new
        {36, "configure"},              // options, compare
        {37, "edit-find"},              // search
        {38, "system-run"},             // process, generate
        {39, "document-revert"},        // reopen, reactivate
        {40, "list-remove"},            // remove, discounts
        {41, "process-stop"},           // deactivate
        {42, "document-save"},          // save
        {43, "document-preview"},       // preview
        {44, "go-previous-view"},       // back
        {46, "settings-configure"},     // settings
        {56, "utilities-system-monitor"},   // monitor
        {62, "globe"},                  // web portal
        {63, "tool_pagelayout"},        // edit layout
        {64, "document-print-preview"}, // preview
        {65, "tools-check-spelling"},   // critique
        {70, "black_sum"},              // summarise
        {72, "exchange-positions"},     // transfer
        {73, "view-barcode"},           // issue code, options
        {74, "link"},                   // link
        {78, "appointment-reminder"},   // reminders
        {79, "view-statistics"},        // evaluate
        {81, "edit-entry"},             // modify
        {86, "mail-send"},              // electronic filing, send, e-mail
        {87, "object-unlocked"},        // unblock
        {88, "object-locked"},          // block
        {89, "run-build"},              // generate
        {90, "preferences-other"},      // setup
        {93, "document-open"},          // open
        {94, "edit-undo"},              // reverse, project
        {96, "document-edit-sign"},     // edit document
        {97, "system-users"},           // assign attorney, users
        {98, "checkmark"},              // critique
        {99, "edit-select"},            // select
        {101, "remove-link"},           // unlink
        {102, "document-properties"},   // agreement settings
        {103, "list-add"},              // add
        {104, "list-remove"},           // remove
    };
    return lista;
}

QString NomeImagemPadrao(int indice)
{
    for (const TImagemTema &imagem : ImagePadrao()) {
        if (imagem.Indice == indice)
            return QString::fromLatin1(imagem.Icone);
    }
    return QString();
}

QIcon IconePadrao(int indice)
{
    return imgp_IconeDaLista(ImagePadrao(), indice);
}

void ImgBotao(QObject *botao, int indice)
{
    auto *alvo = qobject_cast<QAbstractButton *>(botao);
    if (!alvo || NomeImagemPadrao(indice).isEmpty())
        return;
    alvo->setIcon(IconePadrao(indice));
}

// ---- ImageFiltro

const QList<TImagemTema> &ImageFiltro()
{
    static const QList<TImagemTema> lista = {
        {0, "dialog-filters"},   // no condition: an empty funnel
        {1, "view-filter"},      // a condition is applied: a full funnel
    };
    return lista;
}

QIcon IconeFiltro(int indice)
{
    return imgp_IconeDaLista(ImageFiltro(), indice);
}

// ---- imgDeskTop

const QList<TImagemTema> &imgDeskTop()
{
    static const QList<TImagemTema> lista = {
        {0, "system-run"},   // a shortcut without a picture file: a window to open
    };
    return lista;
}

QIcon IconeAtalho(int indice)
{
    return imgp_IconeDaLista(imgDeskTop(), indice);
}

// ---- imglstFormBarra

const QList<TImagemTema> &imglstFormBarra()
{
    static const QList<TImagemTema> lista = {
        {0, "go-down"},   // the bar is hidden: a click shows it
        {1, "go-up"},     // the bar is shown: a click hides it
    };
    return lista;
}

QIcon IconeBarra(int indice)
{
    return imgp_IconeDaLista(imglstFormBarra(), indice);
}

const QList<TImagemItemBarra> &ImagensItensBarra()
{
    static const QList<TImagemItemBarra> lista = {
        {"SpeedItem4", "x-office-address-book"},      // phone list
        {"SpeedItem1", "system-search"},              // research sources
        {"SpeedItem3", "accessories-calculator"},     // calculator
        {"SpeedItem2", "view-calendar-tasks"},        // follow-up
        {"SpeedItem7", "system-users"},               // access manager
        {"SpeedItem8", "view-history"},               // audit
        {"Procedimentos", "documentation"},           // norms and procedures
        {"Bancos", "view-bank"},                      // banks
        {"SpeedItem6", "view-list-details"},          // descriptive tables
        {"SpeedItem9", "folder-documents"},           // documents
        {"SpeedItem10", "office-report"},             // report monitor
        {"SpeedItem5", "application-exit"},           // leave the program
        {"SpeedItem11", "server-database"},           // table explorer
        {"SpeedItem12", "utilities-system-monitor"},  // query monitor
        {"SpeedItem13", "accessories-text-editor"},   // text editor
        {"SpeedItem14", "preferences-desktop-user"},  // user parameters
        {"SpeedItem15", "user-available"},            // support online
        {"SpeedItem16", "help-contents"},             // help and manual
        {"SpeedItem17", "system-software-update"},    // system updates
        {"SpeedItem18", "mail-message-new"},          // e-mail layouts
        {"spiPortal", "help-whatsthis"},              // version news
        {"spiSOS", "tools-report-bug"},               // demand system
        {"spiRelatorios", "x-office-spreadsheet"},    // reports
        {"SpiBuscaMenu", "search"},                   // menu search
    };
    return lista;
}

QIcon IconeItemBarra(const QString &item)
{
    for (const TImagemItemBarra &imagem : ImagensItensBarra()) {
        if (item == QLatin1String(imagem.Item))
            return QIcon::fromTheme(QString::fromLatin1(imagem.Icone));
    }
    return QIcon();
}

// ---- The access manager's trees

const QList<TImagemTema> &ImagensArvoreAcessos()
{
    static const QList<TImagemTema> lista = {
        {0, "folder"},               // the modules' folder
        {1, "system-users"},         // a group
        {2, "folder-open"},          // the users' folder
        {3, "preferences-plugin"},   // a module
        {4, "im-user"},              // an active user
        {5, "group"},                // a group inside a folder
        {6, "user-busy"},            // a blocked user
        {7, "user-offline"},         // an inactive user
    };
    return lista;
}

QIcon IconeArvoreAcessos(int indice)
{
    return imgp_IconeDaLista(ImagensArvoreAcessos(), indice);
}

// ---- The layout designer

const QList<TImagemItemBarra> &ImagensDesigner()
{
    static const QList<TImagemItemBarra> lista = {
        {"Desfazer", "edit-undo"},
        {"Refazer", "edit-redo"},
        {"Excluir", "edit-delete"},
        {"Visualizar", "document-preview"},
        {"Fechar", "window-close"},
        {"Ampliar", "zoom-in"},
        {"Reduzir", "zoom-out"},
        {"Texto", "draw-text"},
        {"Campo", "text-field"},
        {"Expressão", "insert-math-expression"},
        {"Sistema", "documentinfo"},
        {"Memo", "insert-text-frame"},
        {"Imagem", "insert-image"},
        {"Código de Barras", "view-barcode"},
        {"Forma", "draw-rectangle"},
        {"Caixa de Marcar", "checkbox"},
    };
    return lista;
}

QIcon IconeDesigner(const QString &nome)
{
    for (const TImagemItemBarra &imagem : ImagensDesigner()) {
        if (nome == QString::fromUtf8(imagem.Item))
            return QIcon::fromTheme(QString::fromLatin1(imagem.Icone));
    }
    return QIcon();
}

// ---- The subpoena list

const QList<TImagemTema> &ImagensTipoIntimacao()
{
    static const QList<TImagemTema> lista = {
        {0, "emblem-checked"},         // "Original"
        {1, "emblem-symbolic-link"},   // "Dependente de outro processo"
        {2, "emblem-question"},        // "Não encontrado"
    };
    return lista;
}

QIcon IconeTipoIntimacao(int tipo)
{
    return imgp_IconeDaLista(ImagensTipoIntimacao(), tipo);
}

const QList<TImagemTema> &ImagensRespostaIntimacao()
{
    static const QList<TImagemTema> lista = {
        {-1, "mail-mark-unread"},   // "Sem Resposta"
        {0, "document-edit"},       // "Resposta em Aberto"
        {1, "mail-replied"},        // "Resposta Enviada"
        {3, "task-complete"},       // "Resposta Pronta para Envio (Finalizada)"
        {4, "emblem-warning"},      // "Resposta inválida (Verificar TJ)"
    };
    return lista;
}

QIcon IconeRespostaIntimacao(int estado)
{
    return imgp_IconeDaLista(ImagensRespostaIntimacao(), estado);
}

// ---- The program's icon: a tax office's.

QString NomeIconePrograma()
{
    return QStringLiteral("taxes-finances");
}

QIcon IconePrograma()
{
    return QIcon::fromTheme(NomeIconePrograma());
}
