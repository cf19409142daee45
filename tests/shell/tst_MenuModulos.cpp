/*
 * Exercises the menu tag tables and the dispatcher that turns a menu entry, a shortcut or a bare
 * tag into a window or a print. The first three tests read the tables alone; the later ones use
 * the DespachanteMenus fixture, which builds a main window with an MDI area, constructs the menus
 * and works on a test database. A typical test writes rights for user 7, triggers an entry, then
 * inspects the subwindows, the audit rows and the recorded dialogs. Rights, window factories, tool
 * keys and Info are shared by the whole process, so each change made here has to be undone before
 * another test runs.
 */
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "Criptografia.h"
#include "Despachante.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "JanelaProvisoria.h"
#include "MenuModulos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

// ---- The tables, without a database

TEST(MenuModulos, FaixasDeTag)
{
    struct TCaso {
        const char *nome;
        int tag;
        TDestinoTag destino;
        int linha;
        const char *classe;
    };
    // The destination comes from the thousands and the row from the rest: 63 is module row 63,
    // 1018 is tool row 18 and 2055 is print row 55. Prints have no table of their own here: 2001
    // and 2094 give the same classes as 1 and 94.
    const TCaso casos[] = {
        {"zero nao despacha", 0, TDestinoTag::Nenhum, 0, ""},
        {"primeiro modulo", 1, TDestinoTag::Modulo, 1, "TF_Sumario"},
        {"peticao", 63, TDestinoTag::Modulo, 63, "TfrmPeticaoLote"},
        {"ultimo modulo", 94, TDestinoTag::Modulo, 94, "TfrmImportacaoDJO184"},
        {"primeira ferramenta", 1001, TDestinoTag::Ferramenta, 1, "TF_ListaTelef"},
        {"busca menu", 1018, TDestinoTag::Ferramenta, 18, "TfrmBuscaMenu"},
        {"primeira impressao", 2001, TDestinoTag::Impressao, 1, "TF_Sumario"},
        {"impressao sem caption", 2055, TDestinoTag::Impressao, 55, "TfrmRelInscricaoDivida"},
        {"ultima impressao", 2094, TDestinoTag::Impressao, 94, "TfrmImportacaoDJO184"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TTagMenu t = ClassificarTag(c.tag);
        EXPECT_EQ(t.Destino, c.destino);
        EXPECT_EQ(t.Linha, c.linha);
        // Tag 0 classifies without error as "no destination" but has no row, so it is left out
        // here and its exception is checked after the loops.
        if (c.tag != 0) {
            EXPECT_EQ(LinhaDaTag(c.tag).NomeClass, QString::fromUtf8(c.classe));
        }
    }
    // The values just outside each range: 95 follows the last module, 1000 and 1019 surround the
    // tools, 2000 and 2095 surround the prints. Adding a row to a table moves these limits and the
    // cases above.
    for (int fora : {-1, 95, 1000, 1019, 2000, 2095, 3001}) {
        SCOPED_TRACE(fora);
        EXPECT_THROW(ClassificarTag(fora), EErroFaixa);
        EXPECT_THROW(LinhaDaTag(fora), EErroFaixa);
    }
    EXPECT_THROW(LinhaDaTag(0), EErroFaixa);
}

TEST(MenuModulos, ChavesDasFerramentasSeguemOModulo)
{
    // These three expectations need the table to hold the KOLT prefix on entry. Keys starting with
    // UVE_ sit in the same lists, and a trailing ";" is part of the stored text.
    EXPECT_EQ(Ferramentas(4).ChaveAcesso, QStringLiteral("UVE_USERS_SUPER;KOLT_USERS_SUPER"));
    EXPECT_EQ(Ferramentas(12).ChaveAcesso, QStringLiteral("UVE_USERS_SUPER;KOLT_MONI_CONSUL;"));
    EXPECT_EQ(Ferramentas(13).ChaveAcesso, QStringLiteral("UVE_USERS_SUPER;UVE_EDIT_TEXTO;KOLT_GERE_DOCU;"));
    // Rewrites the module prefix in the shared tool table: with XPTO, row 8 goes from
    // KOLT_GERE_TABEL to XPTO_GERE_TABEL.
    AjustarChavesFerramentas(QStringLiteral("XPTO"));
    EXPECT_EQ(Ferramentas(8).ChaveAcesso, QStringLiteral("XPTO_GERE_TABEL;XPTO_PESQ_TABEL"));
    EXPECT_EQ(Ferramentas(10).ChaveAcesso, QStringLiteral("XPTO_MONITOR_REL;XPTO_MONITO_REL"));
    // Puts the KOLT prefix back and shows that the change can be repeated. Without this step,
    // later tests in the same process would look up XPTO keys that neither the catalogue nor the
    // granted rights contain.
    AjustarChavesFerramentas(QStringLiteral("KOLT"));
    EXPECT_EQ(Ferramentas(8).ChaveAcesso, QStringLiteral("KOLT_GERE_TABEL;KOLT_PESQ_TABEL"));
    // Rows without keys are never disabled by rights.
    for (int linha : {3, 14, 15, 18})
        EXPECT_TRUE(Ferramentas(linha).ChaveAcesso.isEmpty()) << linha;
}

// Every row with keys names at least one key of the catalogue the rights
// are kept by: otherwise its entry would be disabled for everybody.
TEST(MenuModulos, ChavesExistemNoCatalogo)
{
    // Holds the keys of both modules together, because one row may list keys from either. The key
    // is the first ";" field of a catalogue line.
    QSet<QString> catalogo;
    for (const QString &modulo : {QStringLiteral("KOLT"), ModuloAdministracao}) {
        for (const QString &linha : PREENCHERACESSO(modulo))
            catalogo.insert(PegarTexto(linha, 0, u';').trimmed());
    }
    // Accepts a row as soon as one of its keys is in the catalogue, so a misspelt alternative
    // beside a valid key passes. Empty parts are skipped because some lists end in ";", and a row
    // without keys has nothing to look up.
    auto confere = [&](const ModuloInfo &linha, const QString &onde) {
        if (linha.ChaveAcesso.isEmpty())
            return;
        bool alguma = false;
        for (const QString &chave : linha.ChaveAcesso.split(u';', Qt::SkipEmptyParts))
            alguma = alguma || catalogo.contains(chave.trimmed());
        EXPECT_TRUE(alguma) << onde.toStdString() << " " << linha.ChaveAcesso.toStdString();
    };
    for (int i = 1; i <= QtdModulos; ++i)
        confere(Modulos(i), QStringLiteral("modulo %1").arg(i));
    for (int i = 1; i <= QtdFerramentas; ++i)
        confere(Ferramentas(i), QStringLiteral("ferramenta %1").arg(i));
}

// ---- The dispatcher, on a real database and real windows

namespace {

// Builds the rights string: 255 characters, "1" at each given position and "0" elsewhere.
// Positions count from 1, so 201 sets index 200; a position outside 1 to 255 would index past the
// string.
QString mmt_Digitos(const QList<int> &posicoes)
{
    QString s(255, u'0');
    for (int p : posicoes)
        s[p - 1] = u'1';
    return s;
}

// Finds a key's position, the second ";" field of its catalogue line. Returns 0 for an unknown
// key, which cannot be a real position since they start at 1; Conceder relies on that to stop.
int mmt_Posicao(const QString &modulo, const QString &chave)
{
    for (const QString &linha : PREENCHERACESSO(modulo)) {
        if (PegarTexto(linha, 0, u';').trimmed() == chave)
            return PegarTexto(linha, 1, u';').toInt();
    }
    return 0;
}

// A window registered for a class of the tables.
class TJanelaRegistrada : public TF_Padrao
{
public:
    // The distinct type is what matters: a dynamic_cast to it tells a window made by a registered
    // factory from the placeholder.
    explicit TJanelaRegistrada(QWidget *dono) : TF_Padrao(QStringLiteral("Registrada"), dono) {}
};

} // namespace

// Gives each test a fresh main window, dispatcher and user 7 without rights. Tests grant what they
// need first, then drive the dispatcher, and call FecharTudo between openings when they count
// windows.
class DespachanteMenus : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be tested here before going on without a database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pasta.isValid());
        Info.Usuario = QStringLiteral("CLARA");
        // The trailing slash is needed because file names are appended directly, as in CaminhoDATA
        // + "CLARA.ini".
        Info.CaminhoDATA = pasta.path() + QLatin1Char('/');
        principal = new QMainWindow;
        area = new QMdiArea(principal);
        principal->setCentralWidget(area);
        principal->resize(1000, 700);
        despachante = new TDespachante(principal, area);
        despachante->ConstruirMenus();
        principal->show();
        Usuario(7, QStringLiteral("CLARA"));
        // Must be the same code that GravarDireitos writes, otherwise the granted rights would
        // belong to somebody else.
        Info.Codigo_Usuario = 7;
    }

    // Destroys the windows while the database is still up, then empties the process-wide state,
    // and leaves the base teardown for last. It also runs when SetUp stopped early; principal is
    // then null and deleting it does nothing.
    void TearDown() override
    {
        delete principal;
        LimparRegistroJanelas();
        ConfAcessos1().Limpar();
        Info.Codigo_Usuario = 0;
        Info.SysAdmin = false;
        TesteBanco::TearDown();
    }

    void Usuario(int codigo, const QString &nome)
    {
        TConsulta c(AliasPadrao);
        // The name parameter appears twice in the statement but is bound once, so NOME and
        // NOME_COMPLETO receive the same text.
        c.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (:C, :N, :N, 'N')"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("N"), nome);
        c.Executar();
    }

    // Grants the user exactly these keys of the module.
    void Conceder(const QStringList &chaves, const QString &modulo = QStringLiteral("KOLT"))
    {
        QList<int> posicoes;
        for (const QString &chave : chaves) {
            const int p = mmt_Posicao(modulo, chave);
            // Stops on a key missing from the catalogue before anything is written. The assertion
            // leaves only this method, so the calling test goes on with the previous rights.
            ASSERT_GT(p, 0) << chave.toStdString();
            posicoes.append(p);
        }
        GravarDireitos(modulo, mmt_Digitos(posicoes));
    }

    // Suite supervisor: every key of every row.
    void Supervisor() { GravarDireitos(ModuloAdministracao, mmt_Digitos({201})); }

    // Replaces the user's row for one module and leaves the other modules alone. Deleting first
    // keeps a single row per module, so a second grant in the same test substitutes the first
    // instead of adding to it.
    void GravarDireitos(const QString &modulo, const QString &acessos)
    {
        const QString bloqueado = QStringLiteral("N");
        TConsulta apaga(AliasPadrao);
        apaga.Preparar(QStringLiteral("delete from UVE_ACESSOS_USUARIO where CODIGO = :C and MODULO = :M"));
        apaga.Vincular(QStringLiteral("C"), 7);
        apaga.Vincular(QStringLiteral("M"), modulo);
        apaga.Executar();
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC) "
                                  "values (:C, :M, :A, :B, :CRC)"));
        c.Vincular(QStringLiteral("C"), 7);
        c.Vincular(QStringLiteral("M"), modulo);
        c.Vincular(QStringLiteral("A"), acessos);
        c.Vincular(QStringLiteral("B"), bloqueado);
        // The checksum covers code, module, rights and blocked flag in this order, with the same
        // values bound above. Changing a column here means changing this list too.
        c.Vincular(QStringLiteral("CRC"), GerarCRC({QStringLiteral("7"), modulo, acessos, bloqueado}));
        c.Executar();
        // Comes after the insert so that the shared rights object works with the new row in the
        // rest of the test.
        ConfAcessos1().Atualizar();
    }

    // Returns the audit texts sorted by REFERENCIAL, which is what lets tests compare whole lists
    // and use first() and last().
    QStringList Auditoria()
    {
        QStringList linhas;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        c.Executar();
        while (c.Proximo())
            linhas.append(c.Valor(0).toString());
        return linhas;
    }

    // Indexes subwindows in creation order. The index must exist, so tests assert the list size
    // first; the result is null if the content is not a TF_Padrao.
    TF_Padrao *Janela(int i) { return qobject_cast<TF_Padrao *>(area->subWindowList().at(i)->widget()); }

    void FecharTudo()
    {
        area->closeAllSubWindows();
        // Deferred deletions normally wait for an event loop, which these tests do not run.
        // Delivering them here destroys the closed windows at once, so the next size check and
        // JanelaDoAbridor do not see leftovers.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir pasta;
    QMainWindow *principal = nullptr;
    QMdiArea *area = nullptr;
    TDespachante *despachante = nullptr;
    // Collects the messages shown, so a test can check their number, title and text.
    TDialogosTeste dialogos;
};

// Follows one entry through its cycle: the first trigger opens and audits, a repeat only activates
// the window, and after closing it opens anew.
TEST_P(DespachanteMenus, PeticoesAbreUmaVezEDepoisTrazParaFrente)
{
    Conceder({QStringLiteral("KOLT_GERA_PETLO")});
    QAction *peticoes = despachante->Entrada(QStringLiteral("mniPeticoes"));
    ASSERT_NE(peticoes, nullptr);
    EXPECT_EQ(peticoes->text(), QStringLiteral("Petições"));

    peticoes->trigger();
    ASSERT_EQ(area->subWindowList().size(), 1);
    TF_Padrao *janela = Janela(0);
    EXPECT_EQ(janela->property("NomeClass").toString(), QStringLiteral("TfrmPeticaoLote"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Petição em Lote"));
    EXPECT_EQ(janela->AuditStr, QStringLiteral("Petição em Lote"));
    EXPECT_TRUE(janela->AbreModulo);
    EXPECT_EQ(janela->MenuPai, peticoes);
    EXPECT_EQ(despachante->JanelaDoAbridor(peticoes), janela);

    // A second window in front; choosing the entry again brings the first
    // back without a new audit line.
    Conceder({QStringLiteral("KOLT_GERA_PETLO"), QStringLiteral("KOLT_GERE_PROTESTO")});
    // The grant just made names both keys because it replaces the earlier one; with the protest
    // key alone, the petition entry would lose its right.
    despachante->Entrada(QStringLiteral("mniProtesto"))->trigger();
    ASSERT_EQ(area->subWindowList().size(), 2);
    EXPECT_NE(area->activeSubWindow()->widget(), janela);
    peticoes->trigger();
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->activeSubWindow()->widget(), janela);
    // Three triggers but two lines: bringing an open window forward writes nothing.
    EXPECT_EQ(Auditoria(), (QStringList{QStringLiteral("Formulário: Petição em Lote || Entrada no Formulário Petição em Lote"),
                                        QStringLiteral("Formulário: Geração de Protesto || Entrada no Formulário Geração de Protesto")}));

    // Closed, the entry dispatches again.
    FecharTudo();
    // The link between entry and window must end with the window, otherwise the next trigger would
    // try to activate a destroyed one.
    EXPECT_EQ(despachante->JanelaDoAbridor(peticoes), nullptr);
    peticoes->trigger();
    EXPECT_EQ(area->subWindowList().size(), 1);
}

// Covers a row with no caption of its own: the menu entry's text becomes the audit name, and the
// line says "Entrada no menu" instead of "Entrada no Formulário".
TEST_P(DespachanteMenus, LinhaSemCaptionUsaOCaptionDoMenu)
{
    Conceder({QStringLiteral("KOLT_PESQ_RELIN")});
    despachante->Entrada(QStringLiteral("mniResumoInscricoes"))->trigger();
    ASSERT_EQ(area->subWindowList().size(), 1);
    const QString texto = QStringLiteral("Resumo de Inscrições em Dívida");
    EXPECT_EQ(Janela(0)->AuditStr, texto);
    ASSERT_FALSE(Auditoria().isEmpty());
    EXPECT_EQ(Auditoria().first(),
              QStringLiteral("Formulário: ") + texto + QStringLiteral(" || Entrada no menu [") + texto + QStringLiteral("]."));

    // Without a menu entry (by Tag alone) there is no caption and no line.
    FecharTudo();
    // Counted after the menu opening, so the comparison isolates the call by tag: the window
    // opens, but with no caption to write the audit stays the same.
    const int antes = Auditoria().size();
    despachante->AbreModulo(55);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(Auditoria().size(), antes);
}

TEST_P(DespachanteMenus, AtalhoEMenuComAMesmaTag)
{
    Conceder({QStringLiteral("KOLT_GERA_PETLO")});
    QPushButton atalho(QStringLiteral("&Petições"));
    // A button carries its row number in the "Tag" property, here the same 63 as the menu entry.
    atalho.setProperty("Tag", 63);
    despachante->Ligar(&atalho);

    atalho.click();
    ASSERT_EQ(area->subWindowList().size(), 1);
    TF_Padrao *janela = Janela(0);
    EXPECT_EQ(despachante->JanelaDoAbridor(&atalho), janela);
    QAction *peticoes = despachante->Entrada(QStringLiteral("mniPeticoes"));
    // The link belongs to the opener, not to the tag: only the clicked button knows the window,
    // although the menu entry points to the same row.
    EXPECT_EQ(despachante->JanelaDoAbridor(peticoes), nullptr) << "só o atalho foi religado";

    peticoes->trigger();
    EXPECT_EQ(area->subWindowList().size(), 1);
    // The first click wrote one line. The menu entry has no link yet, so it dispatches and writes
    // the second, but the window of that class is reused and the count stays at one.
    EXPECT_EQ(Auditoria().size(), 2) << "o menu ainda despacha e audita";
    atalho.click();
    EXPECT_EQ(Auditoria().size(), 2) << "o atalho só traz a janela para a frente";
}

// The menu is not the only way in: shortcuts, Tags and print Tags are
// refused the same way when the user holds no key of the row.
TEST_P(DespachanteMenus, RecusaQuemNaoTemAChave)
{
    // Grants a different row's key, so the refusals below come from the missing petition key and
    // not from a user without any rights.
    Conceder({QStringLiteral("KOLT_GERE_PROTESTO")});
    int impressoes = 0;
    RegistrarImpressao(QStringLiteral("TfrmPeticaoLote"), [&] { ++impressoes; });
    QPushButton atalho(QStringLiteral("Petições"));
    atalho.setProperty("Tag", 63);
    despachante->Ligar(&atalho);

    atalho.click();
    despachante->AbreModulo(63);
    // 2063 is the print side of row 63. The counter staying at 0 shows that the registered print
    // function is not reached when the key is missing.
    despachante->AbreModulo(2063);
    despachante->AbreModulo(1004);   // access manager: supervisors only

    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(impressoes, 0);
    EXPECT_TRUE(Auditoria().isEmpty());
    // One message per refused attempt: the button, tag 63, tag 2063 and tag 1004.
    ASSERT_EQ(dialogos.mensagens.size(), 4);
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Acesso Negado"));
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Usuário sem acesso a esta tela."));

    // A tool row without keys is open to everybody; a print with the key
    // prints and audits.
    despachante->AbreModulo(1003);
    EXPECT_EQ(area->subWindowList().size(), 1);
    RegistrarImpressao(QStringLiteral("TfrmProtesto"), [&] { ++impressoes; });
    // Row 85 is the protest row whose key was granted, so the print runs. Its audit text is
    // "Entrada em" plus the caption, without the "Formulário:" prefix that windows get.
    despachante->AbreModulo(2085);
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(Auditoria().last(), QStringLiteral("Entrada em Geração de Protesto"));

    // A tag outside the ranges raises an exception; it is not treated as a refused access.
    EXPECT_THROW(despachante->AbreModulo(95), EErroFaixa);
    EXPECT_THROW(despachante->AbreModulo(1019), EErroFaixa);
}

// Every row opens its own class, a placeholder row opens nothing, and a
// registered window replaces the placeholder window.
TEST_P(DespachanteMenus, CadaTagAbreSuaLinha)
{
    Supervisor();
    RegistrarJanela(QStringLiteral("TF_Macro"), [](QWidget *dono) { return new TJanelaRegistrada(dono); });
    // Walks 1 to 94, jumps to 1001 and goes on to 1018. The jump avoids the gap between the
    // ranges, where LinhaDaTag throws; print tags are not visited.
    for (int tag = 1; tag <= 1000 + QtdFerramentas; tag = tag == QtdModulos ? 1001 : tag + 1) {
        SCOPED_TRACE(tag);
        const ModuloInfo &linha = LinhaDaTag(tag);
        despachante->AbreModulo(tag);
        if (linha.NomeClass.isEmpty()) {
            EXPECT_TRUE(area->subWindowList().isEmpty());
            continue;
        }
        ASSERT_EQ(area->subWindowList().size(), 1);
        EXPECT_EQ(Janela(0)->property("NomeClass").toString(), linha.NomeClass);
        // Tag 45 is the one row with the class registered above, so the real window is expected
        // there and the placeholder in the other rows that open something.
        EXPECT_EQ(dynamic_cast<TJanelaRegistrada *>(Janela(0)) != nullptr, tag == 45);
        // A window the program does not have yet says so instead of staying blank.
        const auto *aviso = Janela(0)->findChild<QLabel *>(QStringLiteral("lblIndisponivel"));
        EXPECT_EQ(aviso != nullptr, tag != 45);
        if (aviso != nullptr) {
            EXPECT_EQ(aviso->text(), QStringLiteral("Esta janela ainda não está disponível nesta versão."));
        }
        if (tag == 1)
            area->subWindowList().at(0)->grab().save(
                QDir(PastaImagensTeste()).filePath(QStringLiteral("JanelaIndisponivel.png")));
        // Needed in each pass: the size check expects a single window, and rows that share a class
        // would otherwise reuse one left open by an earlier row.
        FecharTudo();
    }
    // 33 and 54 share a class: the second brings the first to the front.
    despachante->AbreModulo(33);
    despachante->AbreModulo(54);
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_P(DespachanteMenus, JanelaQueRecusaAbrirEncerraEmSilencio)
{
    Conceder({QStringLiteral("KOLT_GERA_PETLO")});
    // The factory throws before a window exists. The dispatcher must absorb EAbortado: no
    // subwindow, no link to the opener and no message, while the audit line written before the
    // factory ran remains.
    RegistrarJanela(QStringLiteral("TfrmPeticaoLote"),
                    [](QWidget *) -> TF_Padrao * { throw EAbortado(QStringLiteral("transação pendente")); });
    QAction *peticoes = despachante->Entrada(QStringLiteral("mniPeticoes"));
    peticoes->trigger();
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(despachante->JanelaDoAbridor(peticoes), nullptr);
    EXPECT_EQ(Auditoria().size(), 1) << "a linha de entrada já foi gravada";
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// A class whose factory nobody registered yet (or whose registration was
// taken back) opens the public "not available" window, captioned as the
// entry that opened it; a registered factory opens its own window.
TEST_P(DespachanteMenus, FabricaNaoRegistradaAbreJanelaProvisoriaComOCaption)
{
    Conceder({QStringLiteral("KOLT_GERA_PETLO")});
    QAction *peticoes = despachante->Entrada(QStringLiteral("mniPeticoes"));
    ASSERT_NE(peticoes, nullptr);
    ASSERT_EQ(LinhaDaTag(63).AuditStr, QStringLiteral("Petição em Lote"));
    // Triggers the entry and returns its window, or null unless exactly one is open. A null passes
    // through the dynamic_casts below as null, so a wrong count makes the assertions fail instead
    // of crashing.
    const auto abrir = [&]() -> TF_Padrao * {
        peticoes->trigger();
        return area->subWindowList().size() == 1 ? Janela(0) : nullptr;
    };

    auto *provisoria = dynamic_cast<TJanelaProvisoria *>(abrir());
    ASSERT_NE(provisoria, nullptr);
    EXPECT_EQ(provisoria->windowTitle(), LinhaDaTag(63).AuditStr);
    EXPECT_EQ(provisoria->property("NomeClass").toString(), QStringLiteral("TfrmPeticaoLote"));
    EXPECT_EQ(provisoria->Aviso()->text(), TJanelaProvisoria::TextoIndisponivel());
    // A widget counts as visible only when its parents are shown too, which holds because SetUp
    // shows the main window.
    EXPECT_TRUE(provisoria->Aviso()->isVisible());
    area->subWindowList().at(0)->grab().save(
        QDir(PastaImagensTeste()).filePath(QStringLiteral("JanelaProvisoria.png")));
    FecharTudo();

    RegistrarJanela(QStringLiteral("TfrmPeticaoLote"), [](QWidget *dono) { return new TJanelaRegistrada(dono); });
    EXPECT_NE(dynamic_cast<TJanelaRegistrada *>(abrir()), nullptr);
    FecharTudo();

    // Takes back the registration just used, so the same entry has to fall back to the placeholder
    // with the row's caption again.
    LimparRegistroJanelas();
    provisoria = dynamic_cast<TJanelaProvisoria *>(abrir());
    ASSERT_NE(provisoria, nullptr);
    EXPECT_EQ(provisoria->windowTitle(), LinhaDaTag(63).AuditStr);
    FecharTudo();

    // Opened by another window, outside the menu, with the caption it is given.
    TJanelaProvisoria solta(QStringLiteral("Lotes de Notificação"));
    EXPECT_EQ(solta.windowTitle(), QStringLiteral("Lotes de Notificação"));
    EXPECT_EQ(solta.findChild<QLabel *>(QStringLiteral("lblIndisponivel")), solta.Aviso());
}

// A window made for a larger screen opens inside the work area: cut down
// to the area as far as its minimum size allows, never above or left of it.
TEST_P(DespachanteMenus, JanelaMaiorQueAAreaAbreDentroDela)
{
    Supervisor();
    struct TCaso {
        const char *nome;
        QSize tamanho;
        QSize minimo;
    };
    // Sizes are width by height, against a main window of 1000 by 700. The first two exceed one
    // dimension but have small minimums and can be cut to fit; the third may not go below 900 in
    // height, more than the area offers.
    const TCaso casos[] = {
        {"alta", {600, 1100}, {300, 200}},
        {"larga", {1500, 300}, {400, 200}},
        {"mínimo maior que a área", {900, 1100}, {300, 900}},
    };
    const QSize espaco = area->viewport()->size();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Captures the case by value because the registered factory outlives the loop variable.
        // The minimum size is set on the window itself, which is the limit the dispatcher has to
        // respect when cutting.
        RegistrarJanela(QStringLiteral("TfrmPeticaoLote"), [caso](QWidget *dono) {
            auto *janela = new TJanelaRegistrada(dono);
            janela->resize(caso.tamanho);
            janela->setMinimumSize(caso.minimo);
            return janela;
        });
        despachante->AbreModulo(63);
        ASSERT_EQ(area->subWindowList().size(), 1);
        QMdiSubWindow *sub = area->subWindowList().at(0);
        EXPECT_GE(sub->x(), 0);
        EXPECT_GE(sub->y(), 0);
        // When the minimum height fits, the whole frame must lie inside the area. Otherwise the
        // bottom may overflow, and only the top edge is required to stay at 0.
        if (caso.minimo.height() < espaco.height()) {
            EXPECT_TRUE(QRect(QPoint(0, 0), espaco).contains(sub->geometry()));
        } else {
            EXPECT_EQ(sub->y(), 0) << "the title stays in sight";
        }
        FecharTudo();
    }
}

TEST_P(DespachanteMenus, AbrirMaximizadoSoAPrimeiraJanela)
{
    Supervisor();
    // The option is kept per user: the file sits in the data folder and takes its name from
    // Info.Usuario.
    const QString ini = Info.CaminhoDATA + QStringLiteral("CLARA.ini");
    auto opcao = [&](const char *valor) {
        GravarIni(ini, QStringLiteral("Parametros"), QStringLiteral("AbrirMaximizado"), QString::fromUtf8(valor));
    };

    // Without the option a window in normal state is centred.
    despachante->AbreModulo(85);
    QMdiSubWindow *sub = area->subWindowList().at(0);
    EXPECT_FALSE(sub->isMaximized());
    const QSize espaco = area->viewport()->size();
    // Half of the space left over, by integer division: in an area 1000 wide, a window 600 wide
    // starts at 200.
    EXPECT_EQ(sub->x(), (espaco.width() - sub->width()) / 2);
    EXPECT_EQ(sub->y(), (espaco.height() - sub->height()) / 2);

    // With it, only a window opened into an empty frame is maximised.
    opcao("1");
    // Row 85's window is still open, so the option is on but the frame is not empty and this
    // window must stay in normal size.
    despachante->AbreModulo(63);
    ASSERT_EQ(area->subWindowList().size(), 2);
    EXPECT_FALSE(area->subWindowList().at(1)->isMaximized());
    FecharTudo();
    despachante->AbreModulo(63);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(area->subWindowList().at(0)->isMaximized());
}

TEST_P(DespachanteMenus, SetaMenusPelasChaves)
{
    QAction follow(QStringLiteral("Follow-Up"));   // a tool action without keys
    // An action can carry its tag in its data, whereas the buttons above use the "Tag" property.
    // Row 3 has no keys.
    follow.setData(1003);
    despachante->Ligar(&follow);
    // Disabled beforehand because an enabled action would look the same whether SetaMenus skipped
    // it or enabled it.
    follow.setEnabled(false);
    Conceder({QStringLiteral("KOLT_GERA_PETLO")});
    despachante->SetaMenus();
    EXPECT_TRUE(despachante->Entrada(QStringLiteral("mniPeticoes"))->isEnabled());
    EXPECT_FALSE(despachante->Entrada(QStringLiteral("mniProtesto"))->isEnabled());
    EXPECT_FALSE(follow.isEnabled()) << "sem chaves, mantém o estado";
    EXPECT_TRUE(despachante->Entrada(QStringLiteral("Sair1"))->isEnabled());

    // The whole tree: every entry with a Tag names a row of the tables.
    int entradas = 0;
    // Searches the menus recursively. An action without a "Tag" property converts to 0 and is
    // passed over.
    for (QAction *acao : principal->menuBar()->findChildren<QAction *>()) {
        const int tag = acao->property("Tag").toInt();
        if (tag > 0) {
            ++entradas;
            EXPECT_NO_THROW(LinhaDaTag(tag)) << acao->text().toStdString();
        }
    }
    // Keeps the loop from passing on an empty menu, where no entry would have been checked.
    EXPECT_GT(entradas, 80);

    Supervisor();
    // Granting rights does not touch the menus by itself here; SetaMenus is called again to apply
    // them to the entries.
    despachante->SetaMenus();
    EXPECT_TRUE(despachante->Entrada(QStringLiteral("mniProtesto"))->isEnabled());
}

// Runs each fixture test once per configured test server, with the server's name in the test name.
// The plain table tests above run once.
INSTANTIATE_TEST_SUITE_P(Servidores, DespachanteMenus, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
