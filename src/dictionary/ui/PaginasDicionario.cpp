/*
 * Builds the edit pages of a register at run time from the dictionary tables: a tab per section
 * with the controls of its placed fields, and a tab per sub-dictionary holding a TF_SubDic window.
 * Gerar drops what an earlier run built, has GerarSecao create and link the controls section by
 * section, shows the record and then adds the sub-dictionary tabs. Controls reach their data
 * through one TLigacaoCampos per data set, kept in FLigacoes. Afterwards the engine's edit state
 * decides which controls are enabled, and a changed field comes back through CampoAlterado to be
 * validated.
 */
#include "PaginasDicionario.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "F_SubDic.h"
#include "FuncoesControles.h"
#include "Info.h"
#include "LigacaoCampos.h"
#include "LocalizarCampo.h"
#include "ValidacaoDicionario.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Dicionario;

namespace {

// The access codes AtualizarHabilitados turns off before turning on those the engine allows. Code
// 6, which GerarSecao gives to fields not meant for typing, is not in the list; such controls are
// already disabled when they are created.
const QList<int> pag_TodosCodigos = {0, 1, 2, 3, 5, 7};

// The sub-dictionaries of a register with at least one field placed on a
// section of their own.
const QString pag_SQLSubDicionarios = QStringLiteral(
    "SELECT SUB.REFERENCIAL, SUB.TABELA, SUB.DESCRICAO, SUB.PONTO_COBRANCA"
    " FROM UVE_DICIONARIO_CADASTROS SUB"
    " WHERE (SUB.TABELA_PAI = :TABELA)"
    " AND ((SELECT DD.NOME_CAMPO FROM UVE_SECOES_CADASTROS SC"
    "   INNER JOIN UVE_DICIONARIO_DADOS DD ON ((DD.TABELA = SC.TABELA) AND (DD.SECAO = SC.SECAO)"
    "     AND (DD.TOPO > 0) AND (DD.LARGURA > 0))"
    "   WHERE (SC.TABELA = 'DIC_' || SUB.TABELA) $$rows(1)$$) IS NOT NULL)"
    " ORDER BY SUB.REFERENCIAL");

QString pag_Texto(const TConsulta &c, const char *coluna)
{
    return c.Valor(QString::fromLatin1(coluna)).toString();
}

// The value goes through text, so a null or non-numeric column gives 0, which the callers take as
// not set: no maximum length, no code box, no associated table. Text such as "12.5" gives 0 too,
// since toInt takes whole numbers only.
int pag_Inteiro(const TConsulta &c, const char *coluna)
{
    return c.Valor(QString::fromLatin1(coluna)).toString().trimmed().toInt();
}

// A rich-text memo: read-only, both scroll bars, an RTF value shown
// formatted by the binder.
// A rich-text memo: read-only for a detail's column, edited as rich text
// (and saved as RTF) for the record's own field.
QTextEdit *pag_MemoRico(QWidget *caixa, bool somenteLeitura)
{
    auto *rico = new QTextEdit(caixa);
    rico->setReadOnly(somenteLeitura);
    rico->setProperty("TextoRico", true);
    rico->setLineWrapMode(QTextEdit::NoWrap);
    rico->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rico->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return rico;
}

// "Name=value" lines of TE_PARAMETROS applied to a check box, bevel or
// label: the caption as its text, the rest as properties of that name.
void pag_AplicarPropriedades(QWidget *controle, const QString &parametros)
{
    for (const QString &linha : parametros.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        // The split is at the first equals sign, so "Caption=A = B" sets the text "A = B". A line
        // with no sign, or with nothing before it, is skipped.
        const int igual = linha.indexOf(u'=');
        if (igual <= 0)
            continue;
        const QString nome = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        if (nome.compare(QStringLiteral("Caption"), Qt::CaseInsensitive) == 0) {
            if (auto *rotulo = qobject_cast<QLabel *>(controle))
                rotulo->setText(valor);
            else if (auto *marca = qobject_cast<QCheckBox *>(controle))
                marca->setText(valor);
        } else {
            // Qt converts the text to the type of a property the widget declares, where it can. An
            // undeclared name becomes a dynamic property: on a check box, ValorMarcado=1 replaces
            // the "S" that CriarPorTipo sets beforehand.
            controle->setProperty(nome.toLatin1().constData(), valor);
        }
    }
}

// The mark after a label: colour and hint by its position in "SXZIA".
struct pag_Marca
{
    const char *Cor;
    const char *Dica;
};

pag_Marca pag_MarcaDe(int posicao)
{
    switch (posicao) {
    case 4:
        return {"#0000ff", "Obrigatório na Inclusão"};
    case 5:
        return {"#ff8000", "Obrigatório na Edição"};
    default:
        return {"#c43b1d", "Obrigatório"};
    }
}

} // namespace

// One generated section: the tab page and, inside its scroll area, the box the controls stand on.
// Both pointers are guarded because the tab widget may be destroyed before this object and take
// the pages with it.
struct TPaginasDicionario::TPagina
{
    QPointer<QWidget> Pagina;
    QPointer<QWidget> Caixa;
};

TPaginasDicionario::TPaginasDicionario(TDicionario_Dados &dicionario, QTabWidget &paginas, QObject *dono)
    : QObject(dono), FDicionario(dicionario), FPaginasControle(&paginas)
{
    // Without a registered selector SelecionarEndereco is not filled here, and the button of an
    // address field then does nothing. The shared pointer keeps the selector alive inside the
    // function object, which has to be copyable.
    if (TFabrica<ISeletorEndereco>::Registrada()) {
        std::shared_ptr<ISeletorEndereco> seletor = TFabrica<ISeletorEndereco>::Criar();
        SelecionarEndereco = [seletor](int atual) { return seletor->Executar(atual); };
    }
    FDicionario.ComPaginas = true;
    // The engine keeps a function that captures this object, so the destructor has to take it
    // back.
    FDicionario.VerificarPaginas = [this] { return VerificarObrigatorios(); };
    connect(&FDicionario, &TDicionario_Dados::EstadoEdicaoMudou, this, &TPaginasDicionario::AtualizarHabilitados);
    paginas.tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(paginas.tabBar(), &QWidget::customContextMenuRequested, this, &TPaginasDicionario::MenuAbas);
}

TPaginasDicionario::~TPaginasDicionario()
{
    // The dictionary must still exist here. TF_SubDic ensures it by declaring FPaginas after FSub,
    // since members are destroyed in reverse order.
    FDicionario.VerificarPaginas = nullptr;
    Limpar();
}

void TPaginasDicionario::Limpar()
{
    // Deleting a page also removes its tab and the controls on it. A page the tab widget has
    // already destroyed reads as null, and deleting null does nothing.
    for (auto &pagina : FPaginas)
        delete pagina->Pagina.data();
    FPaginas.clear();
    for (const QPointer<QWidget> &pagina : std::as_const(FPaginasSubDic))
        delete pagina.data();
    FPaginasSubDic.clear();
    // The links are created without a parent, so this hash owns them.
    qDeleteAll(FLigacoes);
    FLigacoes.clear();
    FItensLocalizar.clear();
    // The search window was filled from the fields of the old pages; mniDicPesqClick creates a new
    // one from the new list when it is next asked for.
    delete FLocalizar.data();
}

QList<QWidget *> TPaginasDicionario::Caixas() const
{
    QList<QWidget *> caixas;
    for (const auto &pagina : FPaginas) {
        if (pagina->Caixa)
            caixas.append(pagina->Caixa);
    }
    return caixas;
}

TLigacaoCampos &TPaginasDicionario::LigacaoDe(TConjuntoDados *dados)
{
    // This is a reference to the pointer stored in the hash, so assigning it below also registers
    // the new link. The record has one link for its fields, and a lookup shown by a detail field
    // has its own.
    TLigacaoCampos *&ligacao = FLigacoes[dados];
    if (!ligacao) {
        ligacao = new TLigacaoCampos();
        ligacao->DefinirConjunto(dados);
        connect(ligacao, &TLigacaoCampos::CampoAlterado, this, &TPaginasDicionario::CampoAlterado);
    }
    return *ligacao;
}

bool TPaginasDicionario::Gerar()
{
    Limpar();
    if (!FPaginasControle || !FDicionario.DataSet())
        return false;
    // This only warns about required fields that have no section; the pages are generated all the
    // same.
    if (ValidarCamposObrigatorios)
        CamposObrigatorios();
    // Counted after Limpar, so that it holds the window's own tabs and not pages of an earlier
    // run.
    const int antes = FPaginasControle->count();
    TConsulta secoes(AliasPadrao);
    secoes.Preparar(QStringLiteral("Select * from UVE_Secoes_Cadastros Where Tabela = :Tabela Order By Secao"));
    secoes.Vincular(QStringLiteral("Tabela"), FDicionario.Table);
    secoes.Executar();
    while (secoes.Proximo()) {
        const int secao = pag_Inteiro(secoes, "SECAO");
        const QString digitos = QStringLiteral("%1").arg(secao, 3, 10, QLatin1Char('0'));
        auto pagina = std::make_unique<TPagina>();
        pagina->Pagina = new QWidget();
        pagina->Pagina->setObjectName(QStringLiteral("Secao_") + digitos);
        auto *rolagem = new QScrollArea(pagina->Pagina);
        rolagem->setObjectName(QStringLiteral("SCROLL_") + digitos);
        rolagem->setFrameShape(QFrame::NoFrame);
        pagina->Caixa = new QWidget();
        pagina->Caixa->setObjectName(QStringLiteral("Caixa_") + digitos);
        rolagem->setWidget(pagina->Caixa);
        // The box keeps the size GerarSecao computes for it, and the scroll area shows scroll bars
        // when the page is smaller than that.
        rolagem->setWidgetResizable(false);
        auto *disposicao = new QVBoxLayout(pagina->Pagina);
        disposicao->setContentsMargins(0, 0, 0, 0);
        disposicao->addWidget(rolagem);
        const QString rotulo = QStringLiteral("' ") + pag_Texto(secoes, "NOME").trimmed() + QStringLiteral(" '");
        FPaginasControle->addTab(pagina->Pagina, rotulo);
        // Generated pages stand after the window's first page, before its others.
        if (antes > 1) {
            // With three tabs of its own, the window has four after the first section is added,
            // and the new one moves from index 3 to 1. The next moves from 4 to 2, so the sections
            // keep their order.
            FPaginasControle->tabBar()->moveTab(FPaginasControle->count() - 1, FPaginasControle->count() - antes);
        }
        const bool ok = GerarSecao(*pagina, secao);
        // The page is stored before the result is tested, because it is already in the tab widget
        // and Limpar can only delete the pages it finds in the lists.
        FPaginas.push_back(std::move(pagina));
        if (!ok) {
            Limpar();
            return false;
        }
    }
    // The record is shown once, when the controls of all sections are linked, and not again for
    // each section.
    for (TLigacaoCampos *ligacao : std::as_const(FLigacoes))
        ligacao->MostrarRegistro();
    GerarSubDicionarios(antes);
    AtualizarHabilitados();
    return true;
}

// One page per sub-dictionary, right after the generated pages, holding its
// window for a parent key no record has until the page is shown.
void TPaginasDicionario::GerarSubDicionarios(int antes)
{
    TConsulta subDicionarios(AliasPadrao);
    subDicionarios.Preparar(pag_SQLSubDicionarios);
    subDicionarios.Vincular(QStringLiteral("TABELA"), FDicionario.Table);
    subDicionarios.Executar();
    while (subDicionarios.Proximo()) {
        const QString tabela = pag_Texto(subDicionarios, "TABELA").trimmed();
        auto *pagina = new QWidget();
        pagina->setObjectName(QStringLiteral("TabSubDic_") + tabela);
        const QString rotulo = QStringLiteral("' ") + pag_Texto(subDicionarios, "DESCRICAO").trimmed() + QStringLiteral(" '");
        // With three tabs of its own and two sections, the first sub-dictionary goes to index 3
        // and the second to 4, ahead of the window's other tabs. A window with a single tab, or
        // none, simply gets them at the end.
        if (antes > 1)
            FPaginasControle->insertTab(1 + PaginasGeradas() + int(FPaginasSubDic.size()), pagina, rotulo);
        else
            FPaginasControle->addTab(pagina, rotulo);
        // The page has to be in the tab widget and exist as owner before the window is created in
        // it. A refused sub-dictionary loses its page and is not counted, so the next one takes
        // the same index.
        if (TF_SubDic::CriaSubDic(tabela, ChaveImpossivel.toLongLong(), pagina, GerenciarSubDicionarios))
            FPaginasSubDic.append(pagina);
        else
            delete pagina;
    }
    // Gerar can run again and Limpar does not disconnect this signal, so the unique connection
    // keeps the slot from running twice for one tab change.
    if (!FPaginasSubDic.isEmpty())
        connect(FPaginasControle, &QTabWidget::currentChanged, this, &TPaginasDicionario::SubDicTabShow,
                Qt::UniqueConnection);
}

QList<TF_SubDic *> TPaginasDicionario::SubDicionarios() const
{
    QList<TF_SubDic *> janelas;
    for (const QPointer<QWidget> &pagina : FPaginasSubDic) {
        if (pagina)
            janelas.append(pagina->findChildren<TF_SubDic *>(Qt::FindDirectChildrenOnly));
    }
    return janelas;
}

// Showing a sub-dictionary page shows the rows of the current record.
void TPaginasDicionario::SubDicTabShow(int indice)
{
    QWidget *pagina = FPaginasControle ? FPaginasControle->widget(indice) : nullptr;
    // The signal comes for each change of tab, including the window's own and the section pages,
    // which have no rows to load.
    if (!pagina || !FPaginasSubDic.contains(pagina))
        return;
    const TConjuntoDados *registro = FDicionario.DataSet();
    const QVariant chave = registro && registro->Ativo() && registro->Quantidade() > 0
                               ? registro->Valor(FDicionario.KeyField) : QVariant();
    // With no record, or a record whose key is still null, as a new one may have, the window gets
    // the impossible key and so does not keep showing the rows of the record seen before.
    const qint64 refPai = ValorNulo(chave) ? ChaveImpossivel.toLongLong() : chave.toLongLong();
    for (TF_SubDic *janela : pagina->findChildren<TF_SubDic *>(Qt::FindDirectChildrenOnly))
        janela->SubDicOn(refPai);
}

bool TPaginasDicionario::GerarSecao(TPagina &pagina, int secao)
{
    TConsulta campos(AliasPadrao);
    // The outer join adds the user's restriction on the field and leaves it null when there is
    // none. Fields with no Apresentacao are not placed, and its order becomes the tab order below.
    campos.Preparar(QStringLiteral("select a.*, B.Tipo_Restricao from %1 A LEFT OUTER JOIN UVE_Restricao_Campo B "
                                   "on ((B.Usuario = :Usuario) and (A.Tabela = B.Tabela) and (A.Nome_Campo = B.Campo)) "
                                   "Where (A.Secao = :Secao) and (A.Tabela = :Tabela) and (A.Apresentacao is not null) "
                                   "Order By A.Secao, A.Apresentacao")
                        .arg(tabDicionario));
    campos.Vincular(QStringLiteral("Usuario"), Info.Codigo_Usuario);
    campos.Vincular(QStringLiteral("Secao"), secao);
    campos.Vincular(QStringLiteral("Tabela"), FDicionario.Table);
    campos.Executar();
    QWidget *caixa = pagina.Caixa;
    QWidget *anterior = nullptr;
    int largura = 0, altura = 0;
    while (campos.Proximo()) {
        const int tipo = TipoCampo(campos.Valor(QStringLiteral("TIPO_DADO")));
        const QString restricao = pag_Texto(campos, "TIPO_RESTRICAO").trimmed();
        int codigo = CodigoAcesso(pag_Texto(campos, "OBRIGATORIO"));
        // A field restricted with "V" gets neither control nor label and is also kept out of the
        // search list, which is filled just after this.
        if (restricao == QStringLiteral("V"))
            continue;
        FItensLocalizar.append({pag_Texto(campos, "NOME_CAMPO").trimmed(), pag_Texto(campos, "DESCRICAO_CAMPO"), secao});
        // A field restricted with "E", calculated or taken from a detail query gets code 6
        // whatever its OBRIGATORIO says, so the usual codes do not open it for typing.
        if (restricao == QStringLiteral("E") || tipo == tcCalculado || tipo == tcDetalheSQL)
            codigo = 6;
        const QString tipoValor = pag_Texto(campos, "TIPO").trimmed();
        // A check box carries its own caption and a decoration has none, so neither gets a label
        // above it.
        if (tipo != tcDecoracao && tipoValor != QStringLiteral("L"))
            CriarRotulos(campos, caixa);
        bool ok = true;
        QWidget *controle = CriarControle(campos, caixa, codigo, ok);
        if (!ok)
            return false;
        if (!controle)
            continue;
        // CriarControle returns one widget, but a coded field also has its "_LookUp" list. Going
        // through the children gives both the same code, hint and place in the tab order.
        for (QWidget *parte : caixa->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (parte == controle || parte->objectName() == controle->objectName() + QStringLiteral("_LookUp")) {
                parte->setProperty("Tag", codigo);
                // Controls start disabled; AtualizarHabilitados, at the end of Gerar, enables
                // those the current state allows.
                parte->setEnabled(false);
                if (parte->toolTip().isEmpty())
                    parte->setToolTip(pag_Texto(campos, "HINT"));
                // Chains each part to the last one that takes the focus. A hidden code box has no
                // focus policy, so the tab key goes straight to its list.
                if (anterior && parte->focusPolicy() != Qt::NoFocus)
                    QWidget::setTabOrder(anterior, parte);
                if (parte->focusPolicy() != Qt::NoFocus)
                    anterior = parte;
                // Only controls count here, not labels. One at 100 with a width of 200 has its
                // right edge at 299, which makes the box at least 309 wide.
                largura = qMax(largura, parte->geometry().right() + 10);
                altura = qMax(altura, parte->geometry().bottom() + 10);
            }
        }
    }
    // A section with no visible field still gets a box of 10 by 10.
    caixa->resize(qMax(largura, 10), qMax(altura, 10));
    return true;
}

void TPaginasDicionario::CriarRotulos(const TConsulta &linha, QWidget *caixa)
{
    const QString campo = pag_Texto(linha, "NOME_CAMPO").trimmed();
    auto *rotulo = new QLabel(pag_Texto(linha, "DESCRICAO_CAMPO"), caixa);
    rotulo->setObjectName(QStringLiteral("Label_") + campo);
    // TOPO is the top of the control, so the label starts 15 pixels above it: 40 puts it at 25.
    rotulo->move(pag_Inteiro(linha, "ESQUERDA"), pag_Inteiro(linha, "TOPO") - 15);
    QString dica = campo;
    if (const int id = pag_Inteiro(linha, "ASSOCIA_TABELA"); id != 0)
        dica += QStringLiteral(" ( ID = %1 )").arg(id);
    rotulo->setToolTip(dica);
    if (campo.startsWith(u'U')) {
        QFont fonte(QStringLiteral("Arial"));
        fonte.setItalic(true);
        rotulo->setFont(fonte);
    }
    rotulo->adjustSize();
    const int marca = MarcaObrigatorio(pag_Texto(linha, "OBRIGATORIO"));
    if (marca == 0)
        return;
    const pag_Marca m = pag_MarcaDe(marca);
    auto *obrigatorio = new QLabel(QStringLiteral("*"), caixa);
    obrigatorio->setObjectName(QStringLiteral("OLabel_") + campo);
    QFont fonte(QStringLiteral("Arial"), 10);
    fonte.setBold(true);
    obrigatorio->setFont(fonte);
    obrigatorio->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(m.Cor)));
    obrigatorio->setToolTip(QString::fromUtf8(m.Dica));
    obrigatorio->adjustSize();
    // Placed after adjustSize of the caption, whose final width decides where the asterisk goes.
    obrigatorio->move(rotulo->geometry().right() + 3, rotulo->y());
}

QWidget *TPaginasDicionario::CriarControle(const TConsulta &linha, QWidget *caixa, int codigo, bool &ok)
{
    Q_UNUSED(codigo);
    const QString campo = pag_Texto(linha, "NOME_CAMPO").trimmed();
    const QVariant tipoDado = linha.Valor(QStringLiteral("TIPO_DADO"));
    const int tipo = TipoCampo(tipoDado);
    const int topo = pag_Inteiro(linha, "TOPO");
    const int esquerda = pag_Inteiro(linha, "ESQUERDA");
    const int largura = pag_Inteiro(linha, "LARGURA");
    const int alturaCampo = pag_Inteiro(linha, "ALTURA");
    TConjuntoDados *registro = FDicionario.DataSet();

    // Detail and decoration fields are left out because the control is not picked by the value
    // letter alone: a detail falls back to a plain line for an unlisted letter, and a decoration
    // does not use it. For the others, an unknown letter sets ok to false, which makes GerarSecao
    // stop and Gerar drop all the pages.
    if (tipo != tcDetalheSQL && tipo != tcDecoracao) {
        const QString tipoValor = pag_Texto(linha, "TIPO").trimmed();
        if (tipoValor.size() != 1 || !TipoValorConhecido(tipoValor.at(0))) {
            Dialogos().Mensagem(QStringLiteral("Erro de Dicionário de Dados"),
                                QStringLiteral("Tipo de campo incompatível: [%1] Tabela [%2] campo %3")
                                    .arg(tipoValor, FDicionario.Table, campo),
                                IDialogos::TIcone::Erro);
            ok = false;
            return nullptr;
        }
    }
    // Display-only fields are linked to the record like typed ones, but the box is read-only, so
    // the clerk cannot change them even when it is enabled.
    if (SomenteExibicao(tipoDado) && tipo != tcDecoracao) {
        auto *caixaTexto = new QLineEdit(caixa);
        caixaTexto->setObjectName(campo);
        caixaTexto->setReadOnly(true);
        if (const int tamanho = pag_Inteiro(linha, "TAMANHO"); tamanho > 0)
            caixaTexto->setMaxLength(tamanho);
        caixaTexto->setGeometry(esquerda, topo, largura, caixaTexto->sizeHint().height());
        LigacaoDe(registro).Ligar(caixaTexto, campo);
        return caixaTexto;
    }
    if (tipo == tcDecoracao) {
        QWidget *enfeite = nullptr;
        // TABELA_EXTERNA names the kind of decoration here, not a table. Anything other than
        // TLabel is drawn as a sunken box.
        if (pag_Texto(linha, "TABELA_EXTERNA").trimmed().compare(QStringLiteral("TLabel"), Qt::CaseInsensitive) == 0) {
            enfeite = new QLabel(caixa);
        } else {
            auto *moldura = new QFrame(caixa);
            moldura->setFrameShape(QFrame::Box);
            moldura->setFrameShadow(QFrame::Sunken);
            enfeite = moldura;
        }
        enfeite->setObjectName(campo);
        enfeite->setGeometry(esquerda, topo, largura, alturaCampo);
        pag_AplicarPropriedades(enfeite, pag_Texto(linha, "TE_PARAMETROS"));
        enfeite->setEnabled(false);
        // Sent behind its siblings, so that a box drawn around a group does not cover the fields
        // inside it. It is linked to no data.
        enfeite->lower();
        return enfeite;
    }
    if (tipo == tcDetalheSQL)
        return CriarDetalhe(linha, caixa);
    // Compared as the number stored in the dictionary rather than as the result of TipoCampo; just
    // these two types get the pair of code box and list.
    const int tipoExato = linha.Valor(QStringLiteral("TIPO_DADO")).toString().trimmed().toInt();
    if (tipoExato == tcDescritivo || tipoExato == tcExterno)
        return CriarCodificado(linha, caixa);
    return CriarPorTipo(linha, caixa, ok);
}

QWidget *TPaginasDicionario::CriarDetalhe(const TConsulta &linha, QWidget *caixa)
{
    const QString campo = pag_Texto(linha, "NOME_CAMPO").trimmed();
    const QString tipoValor = pag_Texto(linha, "TIPO").trimmed();
    const QString externa = pag_Texto(linha, "TABELA_EXTERNA").trimmed();
    QString coluna = ElementoParametros(pag_Texto(linha, "TE_PARAMETROS"), 1);
    // Without an external table the column is "Descricao", the same one CriarCodificado uses for
    // its list in that case.
    if (externa.isEmpty())
        coluna = QStringLiteral("Descricao");
    QWidget *controle = nullptr;
    const int topo = pag_Inteiro(linha, "TOPO");
    const int esquerda = pag_Inteiro(linha, "ESQUERDA");
    const int largura = pag_Inteiro(linha, "LARGURA");
    if (tipoValor == QStringLiteral("M")) {
        auto *memo = new QPlainTextEdit(caixa);
        memo->setReadOnly(true);
        memo->setGeometry(esquerda, topo, largura, pag_Inteiro(linha, "ALTURA"));
        controle = memo;
    } else if (tipoValor == QStringLiteral("T")) {
        QTextEdit *memo = pag_MemoRico(caixa, true);
        memo->setGeometry(esquerda, topo, largura, pag_Inteiro(linha, "ALTURA"));
        controle = memo;
    } else {
        auto *texto = new QLineEdit(caixa);
        texto->setReadOnly(true);
        texto->setGeometry(esquerda, topo, largura, texto->sizeHint().height());
        controle = texto;
    }
    controle->setObjectName(campo);
    // The control shows a column of the field's lookup, not of the record, so it is linked to that
    // data set. Without a lookup it stays unlinked.
    if (TConjuntoDados *lista = FDicionario.Lookup(campo))
        LigacaoDe(lista).Ligar(controle, coluna.trimmed());
    return controle;
}

QWidget *TPaginasDicionario::CriarCodificado(const TConsulta &linha, QWidget *caixa)
{
    const QString campo = pag_Texto(linha, "NOME_CAMPO").trimmed();
    const QString parametros = pag_Texto(linha, "TE_PARAMETROS");
    const bool semTabela = pag_Texto(linha, "TABELA_EXTERNA").trimmed().isEmpty();
    // A compound key such as "CODIGO,FILIAL" is cut to its first column, CODIGO, which is the
    // value the list items carry.
    const QString chave = semTabela ? QStringLiteral("Chave") : ElementoParametros(parametros, 0).split(u',').first().trimmed();
    const QString mostra = semTabela ? QStringLiteral("Descricao") : ElementoParametros(parametros, 1).trimmed();
    const int topo = pag_Inteiro(linha, "TOPO");
    const int esquerda = pag_Inteiro(linha, "ESQUERDA");
    const int largura = pag_Inteiro(linha, "LARGURA");
    // For a coded field ALTURA holds the width of the code box; the height comes from the size
    // hint of the line edit.
    const int larguraCodigo = pag_Inteiro(linha, "ALTURA");
    TConjuntoDados *origem = FDicionario.Lookup(campo);

    auto *codigo = new QLineEdit(caixa);
    codigo->setObjectName(campo);
    if (const int tamanho = pag_Inteiro(linha, "TAMANHO"); tamanho > 0)
        codigo->setMaxLength(tamanho);
    codigo->setGeometry(esquerda, topo, qMax(larguraCodigo, 0), codigo->sizeHint().height());
    // Without a width the code box is hidden but still created, because it bears the field's name
    // and is what the caller gets back. The list then takes the whole width.
    if (larguraCodigo <= 0) {
        codigo->setFocusPolicy(Qt::NoFocus);
        codigo->hide();
    }
    const QString mostradoNoCodigo = ElementoParametros(parametros, 3).trimmed();
    // When the parameters name a column to show in the code box, the box displays that column of
    // the lookup and is read-only; only the list then changes the field. Otherwise both are linked
    // to the same field, and either one can set it.
    if (!mostradoNoCodigo.isEmpty() && origem) {
        codigo->setReadOnly(true);
        LigacaoDe(origem).Ligar(codigo, mostradoNoCodigo);
    } else {
        LigacaoDe(FDicionario.DataSet()).Ligar(codigo, campo);
    }

    auto *lista = new QComboBox(caixa);
    lista->setObjectName(campo + QStringLiteral("_LookUp"));
    // With ESQUERDA 10, LARGURA 300 and a code box of 60, the list starts at 80 and is 230 wide,
    // so the pair ends at 310, as a single control would.
    const int esquerdaLista = larguraCodigo > 0 ? esquerda + larguraCodigo + 10 : esquerda;
    const int larguraLista = larguraCodigo > 0 ? largura - larguraCodigo - 10 : largura;
    lista->setGeometry(esquerdaLista, topo, larguraLista, codigo->sizeHint().height());
    PreencherLista(lista, origem, chave, mostra);
    if (origem) {
        // A reset of the lookup makes the items out of date. Refilling loses the selection, so the
        // record is shown again to restore it. With the list as context the connection ends when
        // the list is deleted, and the captured pointer is not used after that.
        connect(origem, &QAbstractItemModel::modelReset, lista, [this, lista, origem, chave, mostra] {
            PreencherLista(lista, origem, chave, mostra);
            LigacaoDe(FDicionario.DataSet()).MostrarRegistro();
        });
    }
    LigacaoDe(FDicionario.DataSet()).Ligar(lista, campo);
    return codigo;
}

void TPaginasDicionario::PreencherLista(QComboBox *lista, TConjuntoDados *origem, const QString &chave,
                                        const QString &mostra)
{
    // Clearing and refilling would emit index changes that could be taken for a choice by the
    // clerk, so the signals stay blocked until the method returns.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    if (!origem || !origem->Ativo())
        return;
    const int colChave = origem->IndiceCampo(chave);
    const int colMostra = origem->IndiceCampo(mostra);
    // A closed lookup, or one without either column, leaves the list empty rather than half
    // filled.
    if (colChave < 0 || colMostra < 0)
        return;
    for (int linha = 0; linha < origem->rowCount(); ++linha) {
        // The key is taken as the raw value and stored as trimmed text, while the visible text is
        // the one formatted for display.
        const QVariant valor = origem->data(origem->index(linha, colChave), Qt::EditRole);
        lista->addItem(origem->data(origem->index(linha, colMostra), Qt::DisplayRole).toString(),
                       valor.toString().trimmed());
    }
}

QWidget *TPaginasDicionario::CriarPorTipo(const TConsulta &linha, QWidget *caixa, bool &ok)
{
    Q_UNUSED(ok);
    const QString campo = pag_Texto(linha, "NOME_CAMPO").trimmed();
    const QString tipoValor = pag_Texto(linha, "TIPO").trimmed();
    const int topo = pag_Inteiro(linha, "TOPO");
    const int esquerda = pag_Inteiro(linha, "ESQUERDA");
    const int largura = pag_Inteiro(linha, "LARGURA");
    const int alturaCampo = pag_Inteiro(linha, "ALTURA");
    const int tamanho = pag_Inteiro(linha, "TAMANHO");
    const int decimais = pag_Inteiro(linha, "DECIMAIS");
    QWidget *controle = nullptr;
    const QChar letra = tipoValor.at(0);
    if (letra == u'C' || letra == u'E') {
        auto *texto = new QLineEdit(caixa);
        if (tamanho > 0)
            texto->setMaxLength(tamanho);
        const QString mascara = pag_Texto(linha, "MASCARA").trimmed();
        // The mask applies to plain text only; on an address field MASCARA is ignored.
        if (letra == u'C' && !mascara.isEmpty())
            texto->setInputMask(mascara);
        if (letra == u'E') {
            QAction *botao = texto->addAction(texto->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
            botao->setToolTip(QStringLiteral("Selecionar endereço"));
            connect(botao, &QAction::triggered, this, [this, campo, texto] {
                TConjuntoDados *registro = FDicionario.DataSet();
                // The button is an action inside the box and has its own click, so the enabled
                // state is tested here. The record is fetched at the click rather than when the
                // control is created.
                if (!SelecionarEndereco || !registro || !texto->isEnabled())
                    return;
                const int escolhido = SelecionarEndereco(registro->Valor(campo).toInt());
                // Zero or a negative number counts as no choice and leaves the field as it was.
                // After a choice the lookups are refreshed, since fields shown from them may
                // depend on the new number.
                if (escolhido > 0) {
                    registro->DefinirValor(campo, escolhido);
                    FDicionario.RefreshLookups();
                }
            });
        }
        controle = texto;
    } else if (letra == u'D') {
        auto *data = new QDateTimeEdit(caixa);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setCalendarPopup(true);
        controle = data;
    } else if (letra == u'L') {
        auto *marca = new QCheckBox(pag_Texto(linha, "DESCRICAO_CAMPO"), caixa);
        // These are set before TE_PARAMETROS is applied, so a line there can replace them or the
        // caption.
        marca->setProperty("ValorMarcado", QStringLiteral("S"));
        marca->setProperty("ValorDesmarcado", QStringLiteral("N"));
        pag_AplicarPropriedades(marca, pag_Texto(linha, "TE_PARAMETROS"));
        controle = marca;
    } else if (letra == u'M' || letra == u'T') {
        // Rich text is shown formatted and edited as such.
        QWidget *memo = nullptr;
        if (letra == u'M') {
            auto *texto = new QPlainTextEdit(caixa);
            texto->setLineWrapMode(QPlainTextEdit::NoWrap);
            memo = texto;
        } else {
            memo = pag_MemoRico(caixa, false);
        }
        // Memos return early because their height comes from ALTURA, while the controls after this
        // branch take theirs from the size hint.
        memo->setObjectName(campo);
        memo->setGeometry(esquerda, topo, largura, alturaCampo);
        LigacaoDe(FDicionario.DataSet()).Ligar(memo, campo);
        return memo;
    } else if (letra == u'N') {
        auto *numero = new QDoubleSpinBox(caixa);
        numero->setButtonSymbols(QAbstractSpinBox::NoButtons);
        numero->setDecimals(decimais);
        // TAMANHO counts the digits before the decimal point. With 5 and 2 decimals the limit is
        // (10000000 - 1) / 100, that is 99999.99, on both sides of zero.
        const double limite = (std::pow(10.0, tamanho + decimais) - 1) / std::pow(10.0, decimais);
        numero->setRange(-limite, limite);
        numero->setGroupSeparatorShown(true);
        controle = numero;
    } else if (letra == u'S') {
        auto *lista = new QComboBox(caixa);
        lista->addItem(QStringLiteral("Sim"), QStringLiteral("S"));
        lista->addItem(QStringLiteral("Não"), QStringLiteral("N"));
        // A combo box selects the first item it receives. Without this reset, a field with no
        // value could look as if "Sim" had been chosen.
        lista->setCurrentIndex(-1);
        controle = lista;
    }
    controle->setObjectName(campo);
    controle->setGeometry(esquerda, topo, largura, controle->sizeHint().height());
    LigacaoDe(FDicionario.DataSet()).Ligar(controle, campo);
    return controle;
}

void TPaginasDicionario::AtualizarHabilitados()
{
    const QList<int> codigos = FDicionario.CodigosHabilitados();
    // Inserting starts on the first generated page; editing too, unless
    // one of them is showing.
    const TConjuntoDados *registro = FDicionario.DataSet();
    // Only an insertion or an edit changes the page; after a save or a cancel the clerk stays
    // where he was.
    const bool editando = registro && (registro->Estado() == TEstadoDados::Insercao
                                       || registro->Estado() == TEstadoDados::Edicao);
    if (editando && !FPaginas.empty() && FPaginasControle) {
        const int primeira = FPaginasControle->indexOf(FPaginas.front()->Pagina);
        const int atual = FPaginasControle->currentIndex();
        // With three sections starting at index 1, an edit begun on tabs 1 to 3 stays there, and
        // one begun on tab 0 or 4 goes to 1. An insertion goes to 1 in either case.
        if (registro->Estado() == TEstadoDados::Insercao || atual < primeira || atual >= primeira + PaginasGeradas())
            FPaginasControle->setCurrentIndex(primeira);
    }
    for (QWidget *caixa : Caixas()) {
        // All the codes are turned off first, so that a control allowed in the former state does
        // not stay enabled in the new one. An empty list from the engine leaves them off.
        LigaDesliga(caixa, false, pag_TodosCodigos);
        if (!codigos.isEmpty())
            LigaDesliga(caixa, true, codigos);
    }
}

bool TPaginasDicionario::VerificarObrigatorios()
{
    TConjuntoDados *registro = FDicionario.DataSet();
    if (!registro)
        return true;
    for (QWidget *caixa : Caixas()) {
        // The first box that is refused ends the check, and false goes back to the engine through
        // VerificarPaginas. With no data set there is nothing to check, and the answer is true.
        if (!qual_Tag(caixa, *registro))
            return false;
    }
    return true;
}

// A typed value the field's validation refuses goes back to what the field
// held when the edit began.
void TPaginasDicionario::CampoAlterado(const QString &campo)
{
    TConjuntoDados *registro = FDicionario.DataSet();
    const FieldRecord *r = FDicionario.GetFieldDef(campo);
    // Leaves alone fields the dictionary does not know, types from tcCalculado upwards and fields
    // with no validation text. FValidando keeps out the changes that the validation itself makes.
    if (FValidando || !registro || !r || r->Tipo() >= tcCalculado || r->Validacao.trimmed().isEmpty())
        return;
    // Restoring the value below changes the field and can bring the link back here. Without the
    // flag the old value would be validated in its turn.
    FValidando = true;
    // Only EAbortado is handled inside the action and restores the value; another error passes out
    // of it to ExecutarAcao, and the typed value is not put back here.
    ExecutarAcao(
        nullptr,
        [&] {
            try {
                ValidateDicField(*registro, campo, r->Validacao);
            } catch (const EAbortado &) {
                // The refused value goes back to what the field held.
                registro->DefinirValor(campo, registro->ValorOriginal(campo));
            }
        },
        QStringLiteral("Erro"));
    FValidando = false;
    // Runs after an accepted value as well as a restored one, so that the descriptions follow what
    // the field now holds.
    FDicionario.RefreshLookups();
}

void TPaginasDicionario::MenuAbas(const QPoint &posicao)
{
    // A click on the empty part of the bar hits no tab and opens no menu.
    if (!FPaginasControle || FPaginasControle->tabBar()->tabAt(posicao) < 0)
        return;
    QMenu menu;
    QAction *localizar = menu.addAction(QStringLiteral("Localizar Campo"));
    localizar->setObjectName(QStringLiteral("mniDicPesq"));
    connect(localizar, &QAction::triggered, this, &TPaginasDicionario::mniDicPesqClick);
    menu.exec(FPaginasControle->tabBar()->mapToGlobal(posicao));
}

void TPaginasDicionario::mniDicPesqClick()
{
    if (!FPaginasControle)
        return;
    if (!FLocalizar) {
        // Created at the first request and kept for the next ones until Limpar deletes it. Its
        // parent is the window that contains the pages, not the tab widget.
        FLocalizar = new TLocalizarCampo(*FPaginasControle, FPaginasControle->window());
        for (const TItemLocalizar &item : std::as_const(FItensLocalizar))
            FLocalizar->Adicionar(item.Campo, item.Legenda, item.Secao);
    }
    FLocalizar->Abrir();
}

TLocalizarCampo *TPaginasDicionario::FormDicPesquisa() const
{
    return FLocalizar;
}

void TPaginasDicionario::CamposObrigatorios()
{
    TConjuntoDados campos(QStringLiteral("CamposObrigatorios"));
    // Looks for required fields that have a position and a width but a null or zero section. No
    // page would show them, so the clerk could not fill them in.
    campos.DefinirSQL(QStringLiteral("SELECT ADA.NOME_CAMPO AS CAMPO, ADA.DESCRICAO_CAMPO AS NOME FROM %1 ADA "
                                     "WHERE ((ADA.SECAO IS NULL) OR (ADA.SECAO = 0)) "
                                     "AND (ADA.OBRIGATORIO IN ('I', 'A', 'S', 'X', 'Z')) "
                                     "AND (UPPER(ADA.TABELA) = :TABELA) "
                                     "AND (TOPO > 0) AND (ESQUERDA > 0) AND (LARGURA > 0)")
                          .arg(tabDicionario));
    // The query compares the table name in capitals, so the parameter has to be in capitals too.
    campos.DefinirParametro(QStringLiteral("TABELA"), FDicionario.Table.toUpper());
    campos.Abrir();
    if (campos.Quantidade() == 0)
        return;
    Dialogos().FormAlertaGrid(campos, QStringLiteral("Campos obrigatórios do dicionário de dados"),
                              QStringLiteral("Os seguintes campos são de preenchimento obrigatório e devem constar nas "
                                             "seções do dicionário de dados. Consulte o Suporte Técnico para mais detalhes."),
                              QStringLiteral("CAMPO"), {}, QString(), 0);
}
