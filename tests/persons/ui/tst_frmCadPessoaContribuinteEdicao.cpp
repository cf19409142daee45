// The taxpayer register's editing side, offscreen on both servers: the
// buttons by right, edit and save with the process, the side rows, the
// change of kind and the inactivation.

#include "../PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"
#include "JanelaProcessoTeste.h"
#include "JanelaTeste.h"
#include "ProcessoOcorrencia.h"
#include "fraDetalhesContribuinte.h"
#include "fraEnderecosContribuinte.h"
#include "frmCadPessoaContribuinte.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

// The process dialog answering from a script; antes runs while it is
// "open" (another clerk at work meanwhile).
class TProcessoRoteiro : public TJanelaProcessoTeste
{
public:
    // Puts one accepted answer at the end of the script. It is used up when a save opens the
    // process dialog, so it must be queued before btnSalvar is clicked. The number "15" and the
    // year "2026" reach the occurrence row joined as '15/2026', which EdicaoPedeProcesso looks
    // for.
    void Confirmar()
    {
        TRespostaProcesso r = Aceita(QStringLiteral("15"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)),
                                     QStringLiteral("Correção do cadastro"));
        // Must be the ID_TP_OCORRENCIA that SetUp inserts; change both together, or the stored
        // occurrence points to a type the test database does not hold.
        r.TipoOcorrencia = 9261;
        respostas.enqueue(r);
    }
};

// Sets these two rights and leaves the others at their defaults. A test that needs more, such as
// GerenciaMigracao or TemSup, sets it on the returned copy before passing it to DefinirDireitos.
TDireitosContribuinte edicao_Direitos(bool gerencia, bool trocaNome)
{
    TDireitosContribuinte d;
    d.Gerencia = gerencia;
    d.TrocaNome = trocaNome;
    return d;
}

// Fixture with one person of each kind: 501 is a natural person (2), 502 a company (1) and 505 has
// no document (0). Their taxpayer codes are 10, 20 and 50. Several tests depend on these numbers,
// so a new row with a code above 50 would change the code that NovoSemEndereco expects.
class CadContribuinteEdicao : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        Pessoa(501, 2, "MARIA DA SILVA", "11144477735", 1, 10);
        Pessoa(502, 1, "EMPRESA MODELO LTDA", "11222333000181", 1, 20);
        Pessoa(505, 0, "JOAO SEM DOCUMENTO", nullptr, 1, 50);
        Banco().Executar(QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, "
                                        "ASSUNTO, ST_TP_OCORRENCIA, CODSIS) values (9261, 'ALTERACAO', 2, 0, 261)"));
    }
    // The kind dialog is registered in a static factory, not in the fixture, so it would outlive
    // the test. Some tests register a lambda that captures locals by reference; left in place, it
    // would refer to variables that are gone by the next test.
    void TearDown() override
    {
        TFabrica<IEscolhaTipoContribuinte>::Remover();
        TTestePessoas::TearDown();
    }

    // Stores a person under one id across its tables. The document row goes in first, because the
    // row in ROJ_PESSOA refers to it. For tipo 0 no document row is written and documento is not
    // read, which is why SetUp may pass nullptr there.
    void Pessoa(int id, int tipo, const char *nome, const char *documento, int ativo, int codigo)
    {
        if (tipo == 1 || tipo == 2) {
            const char *tabela =
                tipo == 2 ? "ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF)" : "ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ)";
            Banco().Executar(QStringLiteral("insert into %1 values (%2, '%3')")
                                 .arg(QLatin1String(tabela))
                                 .arg(id)
                                 .arg(QLatin1String(documento)));
        }
        // One of the two link columns takes the person's own id and the other stays null. Person
        // 501 gets (501, 2, ..., 501, null), 502 gets (502, 1, ..., null, 502), and 505 gets null
        // in both.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, "
                                        "ID_PESSOA_FISICA, ID_PESSOA_JURIDICA) values (%1, %2, '%3', %4, %5)")
                             .arg(id)
                             .arg(tipo)
                             .arg(QLatin1String(nome))
                             .arg(tipo == 2 ? QString::number(id) : QStringLiteral("null"))
                             .arg(tipo == 1 ? QString::number(id) : QStringLiteral("null")));
        Banco().Executar(
            QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (%1, %2, %3)")
                .arg(id)
                .arg(ativo)
                .arg(codigo));
    }

    // Lists every taxpayer (the search asks first) and makes the person
    // the current row.
    static void Listar(TfrmCadPessoaContribuinte &janela, TDialogosTeste &dialogos, int idPessoa)
    {
        // An empty search box makes the search ask for confirmation before it lists everyone. The
        // Yes must already be in the queue when the button is clicked, since the question is
        // answered inside the click.
        janela.edtPesquisa->clear();
        dialogos.respostas.enqueue(true);
        janela.btnPesquisar->click();
        // A failed ASSERT here leaves this helper and not the test that called it, so the test
        // goes on with whatever row is current and may report further failures of its own.
        ASSERT_TRUE(janela.Pesquisa().Lista().Localizar(QStringLiteral("ID_PESSOA"), idPessoa));
    }

    // Reads the name from the database rather than from the window, so a test can tell what was
    // stored from what is merely typed in the box.
    QString Nome(int idPessoa)
    {
        return Banco().Valor(QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = %1").arg(idPessoa))
            .toString();
    }

    // Collects the plain messages in the order they were shown. Questions, alerts and messages
    // with buttons are kept in other lists of the dialog script and do not appear here. The list
    // grows during the test, so comparing it whole also proves that nothing else was said.
    static QStringList Textos(const TDialogosTeste &dialogos)
    {
        QStringList textos;
        for (const auto &m : dialogos.mensagens)
            textos << m.texto;
        return textos;
    }
};

// The bottom bar by right, list and mode, as the record cycle draws it.
TEST_P(CadContribuinteEdicao, BotoesPorDireito)
{
    // The first four flags set the scene and the last four are what the bar must show. vazia means
    // that no search is made, and consulta false means that the edit button is pressed first.
    // salvar stands for both the save and the cancel button.
    struct Caso {
        const char *nome;
        bool gerencia, trocaNome, vazia, consulta;
        bool novo, editar, imprimir, salvar;
    };
    const Caso casos[] = {
        {"gerencia com lista", true, false, false, true, true, true, true, false},
        {"gerencia sem lista", true, false, true, true, true, false, false, false},
        {"so troca nome", false, true, false, true, false, true, false, false},
        {"so troca nome sem lista", false, true, true, true, false, false, false, false},
        {"nenhum direito", false, false, false, true, false, false, false, false},
        {"editando", true, true, false, false, false, false, false, true},
    };
    // Window and dialog script are built anew for each case, so neither the rights nor the listed
    // rows of one case leak into the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TDialogosTeste dialogos;
        TfrmCadPessoaContribuinte janela;
        janela.DefinirDireitos(edicao_Direitos(c.gerencia, c.trocaNome));
        if (!c.vazia)
            Listar(janela, dialogos, 501);
        if (!c.consulta)
            janela.btnEditar->click();
        // If the window is not in the expected mode the checks below would mislead, so the test
        // stops here.
        ASSERT_EQ(janela.Ciclo().Navegando(), c.consulta);
        EXPECT_EQ(janela.btnNovo->isEnabled(), c.novo);
        EXPECT_EQ(janela.btnEditar->isEnabled(), c.editar);
        EXPECT_EQ(janela.btnImprimir->isEnabled(), c.imprimir);
        for (QPushButton *botao : {janela.btnSalvar, janela.btnCancelar}) {
            EXPECT_EQ(botao->isEnabled(), c.salvar);
            // The window is not shown in this test, so isVisible would be false for the whole bar.
            // isVisibleTo asks instead whether the button would appear if the window did.
            EXPECT_EQ(botao->isVisibleTo(&janela), c.salvar);
        }
        // These controls give way to save and cancel: in the table consulta and salvar are
        // opposite in each case. Enabled and visible are separate matters here, since btnNovo
        // stays on the bar, greyed, for a clerk who may only rename.
        for (QWidget *barra : std::initializer_list<QWidget *>{janela.btnFiltrar, janela.btnNovo, janela.btnEditar,
                                                               janela.btnImprimir, janela.btnFechar, janela.btnOpcoes,
                                                               janela.chkVinculo})
            EXPECT_EQ(barra->isVisibleTo(&janela), c.consulta) << barra->objectName().toStdString();
        EXPECT_EQ(janela.fraDetalhes->isEnabled(), !c.consulta);
        EXPECT_EQ(janela.fraEnderecos->isEnabled(), !c.consulta);
    }

    // While editing, the list and the occurrences are out of reach.
    EXPECT_FALSE(PodeMudarPagina(QStringLiteral("Editar"), false, TPaginaContribuinte::Informacoes));
    EXPECT_FALSE(PodeMudarPagina(QStringLiteral("Inserir"), true, TPaginaContribuinte::Ocorrencias));
    EXPECT_TRUE(PodeMudarPagina(QStringLiteral("Inserir"), true, TPaginaContribuinte::Enderecos));
    EXPECT_FALSE(PodeMudarPagina(QStringLiteral("Editar"), true, TPaginaContribuinte::Enderecos));
    // This line and the next differ only in the flag: while browsing, true shuts the details page
    // and false opens it. The flag does not shut everything, as the address page stays open with
    // it during an insert.
    EXPECT_FALSE(PodeMudarPagina(QStringLiteral("Consultar"), true, TPaginaContribuinte::Detalhes));
    EXPECT_TRUE(PodeMudarPagina(QStringLiteral("Consultar"), false, TPaginaContribuinte::Detalhes));
}

// With the rename right alone the clerk edits the name and nothing else.
TEST_P(CadContribuinteEdicao, SoTrocaNomeEditaApenasONome)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(false, true));
    Listar(janela, dialogos, 501);
    janela.Botoes();
    EXPECT_FALSE(janela.btnNovo->isEnabled());
    EXPECT_FALSE(janela.btnImprimir->isEnabled());
    ASSERT_TRUE(janela.btnEditar->isEnabled());

    janela.btnEditar->click();
    ASSERT_EQ(janela.Acao(), QStringLiteral("Editar"));
    TfraDetalhesContribuinte &det = *janela.fraDetalhes;
    EXPECT_TRUE(det.edtNomeRazao->isEnabled());
    // A sample from both pages: phone, e-mail, a combo box, the taxpayer code and both address
    // groups. All must be closed although the pages themselves are enabled during an edit, so the
    // closing is done box by box.
    for (QWidget *w : std::initializer_list<QWidget *>{det.edtFone1, det.edtEmail, det.edtRG, det.cbSexo,
                                                       det.edtCodContribuinte, janela.fraEnderecos->Principal.edtNumero,
                                                       janela.fraEnderecos->ckbEntrega,
                                                       janela.fraEnderecos->Entrega.edtLogradouro})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The address search changes nothing in the record, so its button and options stay usable even
    // for a clerk who may only rename.
    EXPECT_TRUE(janela.fraEnderecos->Entrega.btnBuscar->isEnabled());
    EXPECT_TRUE(janela.fraEnderecos->Entrega.rbPesquisa[2]->isEnabled());
    // The picture is taken while the edit is open, to show which boxes are greyed. The server's
    // name is part of the file name, otherwise the second server's run would overwrite the picture
    // of the first.
    QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
    janela.grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/frmCadPessoaContribuinte_detalhes_%1.png")
                           .arg(Postgres() ? QStringLiteral("Postgres") : QStringLiteral("Firebird")));

    // Gerencia alone may change everything but the name.
    janela.btnCancelar->click();
    // New rights are given between two edits of the same person: cancelling returns to browsing
    // with 501 still current, so no new search is needed, and the next click on edit applies the
    // new rights to the boxes. det still refers to the same frame.
    janela.DefinirDireitos(edicao_Direitos(true, false));
    janela.btnEditar->click();
    EXPECT_FALSE(det.edtNomeRazao->isEnabled());
    EXPECT_TRUE(det.edtFone1->isEnabled());
}

// A migration person is changed through the change of kind, which needs
// its own right.
TEST_P(CadContribuinteEdicao, MigracaoPedeDireitoProprio)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(true, false));
    Listar(janela, dialogos, 505);
    int dialogosTipo = 0;
    // The kind dialog is replaced by a counter that returns an empty choice. The count tells a
    // refusal made before the dialog opens (0) from an edit that gets as far as the dialog (1).
    TFabrica<IEscolhaTipoContribuinte>::RegistrarChamada([&](int, int, int, int, const QString &) {
        ++dialogosTipo;
        return TSelTPContribuinte();
    });
    janela.btnEditar->click();
    EXPECT_EQ(Textos(dialogos),
              QStringList{QStringLiteral("Usuário sem permissão para alterar este tipo de pessoa: Migração")});
    EXPECT_EQ(dialogosTipo, 0);
    EXPECT_EQ(janela.Acao(), QStringLiteral("Consultar"));

    TDireitosContribuinte d = edicao_Direitos(true, false);
    d.GerenciaMigracao = true;
    // The extra right is enough by itself: same window, same row, and the click that was refused
    // above now opens the kind dialog once.
    janela.DefinirDireitos(d);
    janela.btnEditar->click();
    EXPECT_EQ(dialogosTipo, 1);
}

// A creditor already sent to the audit court keeps its name for this edit,
// also for a clerk who may rename.
TEST_P(CadContribuinteEdicao, CredorEnviadoAoTCE)
{
    // The creditor tables are created by this test alone, so the other tests run on a database
    // without them and also cover an edit where there is no creditor table to ask.
    Banco().Executar(QStringLiteral("create table LUV_CREDOR (ID_PESSOA integer)"));
    Banco().Executar(QStringLiteral("create table LUV_CREDOR_ENTIDADE (ID_PESSOA integer, GERADO_TCE integer, "
                                    "ID_TP_OPERACAO integer)"));
    Banco().Executar(QStringLiteral("insert into LUV_CREDOR (ID_PESSOA) values (502)"));
    // The row says that 502 was sent (GERADO_TCE 1) and has operation 2 pending. The save must
    // turn that 2 into 0, which is checked at the end.
    Banco().Executar(QStringLiteral("insert into LUV_CREDOR_ENTIDADE values (502, 1, 2)"));
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    TfrmCadPessoaContribuinte janela;
    // Both rights are given on purpose. The rename right would open the name box, so finding it
    // closed can be put down to the creditor row and not to a missing right.
    TDireitosContribuinte d = edicao_Direitos(true, true);
    d.TemSup = true;
    janela.DefinirDireitos(d);
    Listar(janela, dialogos, 502);
    janela.btnEditar->click();
    EXPECT_EQ(Textos(dialogos), QStringList{QStringLiteral("O Nome do Contribuinte deve ser alterado no Financeiro, "
                                                           "pois o mesmo pode estar em um arquivo XML de envio ao TCE.")});
    EXPECT_FALSE(janela.fraDetalhes->edtNomeRazao->isEnabled());

    // Saved, the creditor has no pending operation left.
    dialogos.respostas.enqueue(false);   // no address
    // Yes/No answers and process answers wait in separate queues. What counts is the order inside
    // each: the No goes to the address question and the Yes to the search that follows a
    // successful save.
    processo.Confirmar();
    dialogos.respostas.enqueue(true);    // the list again
    janela.btnSalvar->click();
    EXPECT_EQ(janela.Acao(), QStringLiteral("Consultar")) << Textos(dialogos).join(u'|').toStdString();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ID_TP_OPERACAO from LUV_CREDOR_ENTIDADE")).toInt(), 0);
    // The page is read-only while browsing; the box itself is open again.
    EXPECT_TRUE(janela.fraDetalhes->edtNomeRazao->isEnabledTo(janela.fraDetalhes));
}

// A new person without any address: the clerk is asked; No saves the
// person alone. After the save the list comes back through the search.
TEST_P(CadContribuinteEdicao, NovoSemEndereco)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(true, false));
    // The kind dialog receives action 1 when it is opened for a new person;
    // RenomearPessoaSemDocumentoComImovel sees 2 for the change of kind. The document is handed
    // over as bare digits and the window adds the mask.
    TFabrica<IEscolhaTipoContribuinte>::RegistrarChamada([](int, int acao, int, int, const QString &) {
        EXPECT_EQ(acao, 1);
        TSelTPContribuinte t;
        t.TPEntidade = 2;
        t.Documento = CpfA;
        return t;
    });
    janela.btnNovo->click();
    ASSERT_EQ(janela.Acao(), QStringLiteral("Inserir"));
    EXPECT_EQ(janela.pgcPrincipal->currentIndex(), 1);
    // The CPF shows with its mask and is read as its digits.
    EXPECT_EQ(janela.fraDetalhes->edtCPF->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(janela.fraDetalhes->Documento(2), CpfA);
    // The window proposes the code that follows the highest one in the fixture: 10, 20 and 50 are
    // taken, so the new person gets 51.
    EXPECT_EQ(janela.fraDetalhes->edtCodContribuinte->text(), QStringLiteral("51"));
    EXPECT_TRUE(janela.fraDetalhes->edtNomeRazao->isEnabled());
    // The stray blanks are part of the test: the stored name must come back as "ANA DE SOUZA",
    // with none at the ends and single ones between the words.
    janela.fraDetalhes->edtNomeRazao->setText(QStringLiteral(" ANA   DE  SOUZA "));

    // Answering Yes stops the save and turns to page 2, the addresses. The insert stays open, so
    // the same button can be pressed again below.
    dialogos.respostas.enqueue(true);   // yes: the address page
    janela.btnSalvar->click();
    EXPECT_EQ(janela.pgcPrincipal->currentIndex(), 2);
    EXPECT_EQ(janela.Acao(), QStringLiteral("Inserir"));

    dialogos.respostas.enqueue(false);  // no address
    dialogos.respostas.enqueue(true);   // "Deseja efetuar pesquisa total?"
    janela.btnSalvar->click();
    EXPECT_EQ(janela.Acao(), QStringLiteral("Consultar")) << Textos(dialogos).join(u'|').toStdString();
    // The list covers both clicks on save. The address question comes twice, because the first Yes
    // led to no address being typed, and the search question comes once, after the save that went
    // through.
    EXPECT_EQ(dialogos.perguntas, (QStringList{QStringLiteral("Deseja Cadastrar o endereço deste Contribuinte?"),
                                               QStringLiteral("Deseja Cadastrar o endereço deste Contribuinte?"),
                                               QStringLiteral("Deseja efetuar pesquisa total?")}));
    // Contar is used here to read a number and not to count: the query returns the new person's
    // id, found through the CPF because the id is given out during the save.
    const int id = Contar(QStringLiteral("select P.ID_PESSOA from ROJ_PESSOA P inner join ROJ_PESSOA_FISICA F on "
                                         "(F.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA) where F.CPF = '%1'")
                              .arg(CpfA));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Nome(id), QStringLiteral("ANA DE SOUZA"));
    EXPECT_EQ(Contar(QStringLiteral("select CD_CONTRIBUINTE from NAQ_CONTRIBUINTE where ID_PESSOA = %1").arg(id)), 51);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ENDERECO where ID_PESSOA = %1").arg(id)), 0);
    // After the new search the current row is the person just saved, not simply the first of the
    // list.
    EXPECT_EQ(janela.Pesquisa().Lista().Valor(QStringLiteral("ID_PESSOA")).toInt(), id);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0) << "a new person has no process";
}

// A new company whose CNPJ's base holds letters: the CNPJ shows whole in
// its mask and is stored whole.
TEST_P(CadContribuinteEdicao, NovaEmpresaComCNPJComLetras)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(true, false));
    TFabrica<IEscolhaTipoContribuinte>::RegistrarChamada([](int, int, int, int, const QString &) {
        TSelTPContribuinte t;
        t.TPEntidade = 1;
        // A CNPJ with letters among its 14 characters. Code that kept digits alone would shrink it
        // to 123450135, so the mask, the reading back and the stored value are each compared with
        // the whole text.
        t.Documento = QStringLiteral("12ABC34501DE35");
        return t;
    });
    janela.btnNovo->click();
    ASSERT_EQ(janela.Acao(), QStringLiteral("Inserir"));
    EXPECT_EQ(janela.fraDetalhes->edtCNPJ->text(), QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(janela.fraDetalhes->Documento(1), QStringLiteral("12ABC34501DE35"));
    janela.fraDetalhes->edtNomeRazao->setText(QStringLiteral("EMPRESA NOVA LTDA"));

    dialogos.respostas.enqueue(false);  // no address
    dialogos.respostas.enqueue(true);   // "Deseja efetuar pesquisa total?"
    janela.btnSalvar->click();
    EXPECT_EQ(janela.Acao(), QStringLiteral("Consultar")) << Textos(dialogos).join(u'|').toStdString();
    // Any id above zero will do: the query matches the full CNPJ, so a cut or altered one would
    // find no person.
    EXPECT_GT(Contar(QStringLiteral("select P.ID_PESSOA from ROJ_PESSOA P inner join ROJ_PESSOA_JURIDICA J on "
                                    "(J.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA) where J.CNPJ = '12ABC34501DE35'")),
              0);
}

// An edit needs the process: without it nothing is written and the edit
// stays open; with it the occurrence and the change are stored together.
TEST_P(CadContribuinteEdicao, EdicaoPedeProcesso)
{
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(true, true));
    Listar(janela, dialogos, 501);
    janela.btnEditar->click();
    janela.fraDetalhes->edtNomeRazao->setText(QStringLiteral("MARIA DA SILVA SANTOS"));
    dialogos.respostas.enqueue(false);   // no address
    // A default answer plays the clerk who leaves the process dialog without giving a process. The
    // save must then stop before writing, with the typed name still in the open edit.
    processo.respostas.enqueue(TRespostaProcesso());
    janela.btnSalvar->click();
    // value(0) gives an empty text when no message was shown, so a silent save fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(Textos(dialogos).value(0), QStringLiteral("Preenchimento obrigatório do processo!"));
    EXPECT_EQ(janela.Acao(), QStringLiteral("Editar"));
    EXPECT_EQ(Nome(501), QStringLiteral("MARIA DA SILVA"));
    // The size is asserted before the first request is read. The subject 261 is the same number
    // the occurrence carries as MOTIVO in the query below.
    ASSERT_EQ(processo.pedidos.size(), 1);
    EXPECT_TRUE(processo.pedidos[0].Obrigatorio);
    EXPECT_EQ(processo.pedidos[0].Assunto, 261);

    // The second save starts from the beginning, so the address question comes again and needs its
    // own No. The Yes is for the new search, which follows because this time the save succeeds.
    dialogos.respostas.enqueue(false);
    processo.Confirmar();
    dialogos.respostas.enqueue(true);
    janela.btnSalvar->click();
    EXPECT_EQ(janela.Acao(), QStringLiteral("Consultar"));
    EXPECT_EQ(Nome(501), QStringLiteral("MARIA DA SILVA SANTOS"));
    // The occurrence is tied to the person by REF_ORIGEM. A count of exactly 1 also proves that
    // the first attempt, without a process, left nothing behind.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = 501 and MOTIVO = 261 "
                                    "and TIPO = 'WUXE' and PROCESSO = '15/2026'")),
              1);
}

// The occurrence and the save are one unit: a person row the server
// refuses leaves no occurrence behind.
TEST_P(CadContribuinteEdicao, FalhaNaGravacaoDesfazOcorrencia)
{
    // The refusal comes from the server itself, through a trigger that fires on the update of
    // ROJ_PESSOA. The two servers need different commands: Postgres raises the error in a function
    // that must exist before the trigger, Firebird raises a named exception.
    if (Postgres()) {
        Banco().Executar(QStringLiteral("create function teste_recusa_pessoa() returns trigger as $$ begin"
                                        " raise exception 'pessoa recusada'; end $$ language plpgsql"));
        Banco().Executar(QStringLiteral("create trigger teste_recusa_pessoa before update on roj_pessoa"
                                        " for each row execute function teste_recusa_pessoa()"));
    } else {
        Banco().Executar(QStringLiteral("create exception TESTE_RECUSA_PESSOA 'pessoa recusada'"));
        Banco().Executar(QStringLiteral("create trigger TESTE_RECUSA_PESSOA for ROJ_PESSOA before update as"
                                        " begin exception TESTE_RECUSA_PESSOA; end"));
    }
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(true, true));
    Listar(janela, dialogos, 501);
    janela.btnEditar->click();
    janela.fraDetalhes->edtNomeRazao->setText(QStringLiteral("OUTRO NOME"));
    // The code is changed along with the name so that the save touches a second table.
    // NAQ_CONTRIBUINTE must still hold 10 at the end, whichever of the two rows is written first.
    janela.fraDetalhes->edtCodContribuinte->setText(QStringLiteral("77"));
    dialogos.respostas.enqueue(false);
    processo.Confirmar();
    janela.btnSalvar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().titulo, QStringLiteral("Erro!"));
    // Just the beginning is compared, because what follows is the server's own wording and differs
    // between the two servers.
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(
        QStringLiteral("Erro ao Salvar alterações no Banco de Dados.\r\rCom a mensagem: ")));
    EXPECT_EQ(janela.Acao(), QStringLiteral("Editar"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);
    EXPECT_EQ(Nome(501), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(Contar(QStringLiteral("select CD_CONTRIBUINTE from NAQ_CONTRIBUINTE where ID_PESSOA = 501")), 10);
}

// Another clerk takes the code while the process dialog is open: the save
// names the code typed.
TEST_P(CadContribuinteEdicao, CodigoDuplicadoNaGravacao)
{
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(true, true));
    Listar(janela, dialogos, 501);
    janela.btnEditar->click();
    // 88 is free at this moment, the codes in use being 10, 20 and 50, so a check made before the
    // process dialog opens finds nothing wrong.
    janela.fraDetalhes->edtCodContribuinte->setText(QStringLiteral("88"));
    // Runs while the process dialog is open and moves 502 from code 20 to 88. The clash therefore
    // arises after the clerk has pressed save, and has to be caught when the row is written.
    processo.antes = [this] {
        Banco().Executar(QStringLiteral("update NAQ_CONTRIBUINTE set CD_CONTRIBUINTE = 88 where ID_PESSOA = 502"));
    };
    dialogos.respostas.enqueue(false);
    processo.Confirmar();
    janela.btnSalvar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    // Unlike the refusal above, the whole text is compared: a repeated code is told in the
    // program's own words, the same on both servers, and names the code the clerk typed.
    EXPECT_EQ(dialogos.mensagens.last().texto,
              QStringLiteral("Erro ao Salvar alterações no Banco de Dados.\r\rCom a mensagem: Já existe um contribuinte "
                             "com o mesmo Cód. Contribuinte: 88"));
    EXPECT_EQ(janela.Acao(), QStringLiteral("Editar"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);
}

// Renaming a person without document that owns a property: the clerk sees
// the property, and No keeps the old name.
TEST_P(CadContribuinteEdicao, RenomearPessoaSemDocumentoComImovel)
{
    // The property belongs to 505 through I001, and its I000, '01.02', is what the alert must show
    // as the inscription.
    Banco().Executar(QStringLiteral("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I001, I007) values (1, '01.02', 505, '100')"));
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    TDireitosContribuinte d = edicao_Direitos(true, true);
    d.GerenciaMigracao = true;
    janela.DefinirDireitos(d);
    Listar(janela, dialogos, 505);
    // For a change of kind the dialog is told the present kind (0), action 2 and the id of the
    // person being changed. The answer turns 505 into a natural person with CpfB, and that
    // document is on the page before anything is saved.
    TFabrica<IEscolhaTipoContribuinte>::RegistrarChamada([](int atual, int acao, int idMigracao, int, const QString &) {
        EXPECT_EQ(atual, 0);
        EXPECT_EQ(acao, 2);
        EXPECT_EQ(idMigracao, 505);
        TSelTPContribuinte t;
        t.TPEntidade = 2;
        t.Documento = CpfB;
        return t;
    });
    janela.btnEditar->click();
    ASSERT_EQ(janela.Acao(), QStringLiteral("Editar"));
    EXPECT_EQ(janela.fraDetalhes->Documento(2), CpfB);
    janela.fraDetalhes->edtNomeRazao->setText(QStringLiteral("JOAO HOMONIMO"));
    dialogos.respostas.enqueue(false);   // the links do not belong to him
    janela.btnSalvar->click();
    ASSERT_EQ(dialogos.alertas.size(), 1);
    // The title carries the name stored in the database, while the advice speaks of the name just
    // typed, so the alert must be built with both at hand.
    EXPECT_EQ(dialogos.alertas[0].tituloRel, QStringLiteral("Vinculos com JOAO SEM DOCUMENTO"));
    EXPECT_TRUE(dialogos.alertas[0].aviso.contains(QStringLiteral("efetue um novo cadastro para JOAO HOMONIMO.")));
    ASSERT_EQ(dialogos.alertas[0].linhas.size(), 1);
    EXPECT_TRUE(dialogos.alertas[0].linhas[0].contains(QStringLiteral("Inscricao: 01.02")));
    // No puts the old name back in the box but does not end the edit: the clerk can go on with the
    // change of document under the old name.
    EXPECT_EQ(janela.fraDetalhes->edtNomeRazao->text(), QStringLiteral("JOAO SEM DOCUMENTO"));
    EXPECT_EQ(janela.Acao(), QStringLiteral("Editar"));
    EXPECT_EQ(Nome(505), QStringLiteral("JOAO SEM DOCUMENTO"));
}

// Inactivating and reactivating, and the refusal without the right.
TEST_P(CadContribuinteEdicao, InativarEReativar)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    // The rename right is given and still does not allow inactivating; that takes Gerencia, which
    // the second half of the test grants.
    janela.DefinirDireitos(edicao_Direitos(false, true));
    Listar(janela, dialogos, 501);
    janela.actInativar->trigger();
    EXPECT_EQ(Textos(dialogos), QStringList{QStringLiteral("Usuário sem acesso de Inativar Contribuinte!")});

    janela.DefinirDireitos(edicao_Direitos(true, false));
    // The refusal is cleared away so that the final comparison holds just the two success
    // messages, in the order of the two actions.
    dialogos.mensagens.clear();
    janela.actInativar->trigger();
    EXPECT_EQ(Contar(QStringLiteral("select ATIVO from NAQ_CONTRIBUINTE where ID_PESSOA = 501")), 0);
    // The menu follows the state of the current row: once 501 is inactive the action to inactivate
    // disappears. Reactivating works at once, with no new search in between.
    EXPECT_FALSE(janela.actInativar->isVisible());
    janela.actReativar->trigger();
    EXPECT_EQ(Contar(QStringLiteral("select ATIVO from NAQ_CONTRIBUINTE where ID_PESSOA = 501")), 1);
    EXPECT_EQ(Textos(dialogos), (QStringList{QStringLiteral("Contribuinte Inativado com sucesso!"),
                                             QStringLiteral("Contribuinte Reativado com sucesso!")}));
}

// In the picker a person registered there is chosen at once.
TEST_P(CadContribuinteEdicao, NovoNoSeletorEEscolhido)
{
    TDialogosTeste dialogos;
    TFabrica<IEscolhaTipoContribuinte>::RegistrarChamada([](int, int, int, int, const QString &) {
        TSelTPContribuinte t;
        t.TPEntidade = 2;
        t.Documento = CpfA;
        return t;
    });
    // This must be set up before Selecionar, which does not return until the picker closes. The
    // steps inside run while the picker is open and have to end with it closed.
    QuandoAbrir<TfrmCadPessoaContribuinte>([&dialogos](TfrmCadPessoaContribuinte *janela) {
        janela->DefinirDireitos(edicao_Direitos(true, false));
        janela->btnNovo->click();
        janela->fraDetalhes->edtNomeRazao->setText(QStringLiteral("PEDRO NOVO"));
        dialogos.respostas.enqueue(false);   // no address
        janela->btnSalvar->click();
        // A save that fails would leave the picker open and Selecionar waiting for good. The
        // failure is noted with the messages shown, then the record is dropped and the window
        // closed so that the test can end.
        if (janela->isVisible()) {
            ADD_FAILURE() << "the picker stayed open: " << Textos(dialogos).join(u'|').toStdString();
            janela->btnCancelar->click();
            janela->btnFechar->click();
        }
    });
    // The return value comes from the save alone, as no row was chosen by hand: name, CPF and the
    // new id must be those of the person just registered.
    const TDadosPessoa escolhida =
        TfrmCadPessoaContribuinte::Selecionar(QString(), aPesqTodos, QString(), false, false, false);
    EXPECT_EQ(escolhida.Nome, QStringLiteral("PEDRO NOVO"));
    EXPECT_EQ(escolhida.CPF, CpfA);
    EXPECT_GT(escolhida.IDPessoa, 0);
}

// The kind dialog answering a new natural person of the document.
void edicao_NovaFisica(const QString &cpf)
{
    // cpf is captured by value because the lambda is called later, when btnNovo is clicked, long
    // after this function has returned.
    TFabrica<IEscolhaTipoContribuinte>::RegistrarChamada([cpf](int, int, int, int, const QString &) {
        TSelTPContribuinte t;
        t.TPEntidade = 2;
        t.Documento = cpf;
        return t;
    });
}

// A complete principal address, also for delivery, on the street type the
// fixture holds ("RUA").
void edicao_PreencherEndereco(TfraEnderecosContribuinte &enderecos)
{
    TfraEnderecosContribuinte::TGrupo &g = enderecos.Principal;
    // findText returns -1 when the list has no "RUA", which would leave the combo without a
    // choice, so the list must be loaded before this is called.
    g.cbTipoLogradouro->setCurrentIndex(g.cbTipoLogradouro->findText(QStringLiteral("RUA")));
    g.edtLogradouro->setText(QStringLiteral("DAS FLORES"));
    g.edtNumero->setText(QStringLiteral("10"));
    g.edtBairro->setText(QStringLiteral("CENTRO"));
    g.edtMunicipio->setText(QStringLiteral("VILA SÃO TESTE"));
    g.edtUF->setText(QStringLiteral("ZZ"));
    g.edtCEP->setText(QStringLiteral("01001000"));
    // The town's key is kept in a field beside the boxes and not in one of them, so it is set here
    // together with the name and the state.
    g.idMun = 9800001;
    // With the box ticked the principal address also serves for delivery: one stored row then has
    // both PRINCIPAL and ENTREGA at 1, which is how EtapaDoEnderecoVoltaAoRegistro finds it.
    enderecos.ckbEntrega->setChecked(true);
}

// A new person: an empty name is told before any question about the
// address; "Sim" to the address question opens the address page, where
// "&Cancelar" gives up the address step and goes back to the record with
// everything typed; the record is saved once the address is there. Out
// of the step, "&Cancelar" drops the record as always.
TEST_P(CadContribuinteEdicao, EtapaDoEnderecoVoltaAoRegistro)
{
    TDialogosTeste dialogos;
    TfrmCadPessoaContribuinte janela;
    janela.DefinirDireitos(edicao_Direitos(true, false));
    edicao_NovaFisica(CpfA);
    janela.btnNovo->click();
    ASSERT_EQ(janela.Acao(), QStringLiteral("Inserir"));

    // No answer is queued for this click. The name is checked first, so the clerk is not led into
    // typing an address for a record that could not be saved anyway.
    janela.btnSalvar->click();
    EXPECT_TRUE(dialogos.perguntas.isEmpty()) << dialogos.perguntas.join(u'|').toStdString();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QStringLiteral("Nome / Razão Social")))
        << dialogos.mensagens[0].texto.toStdString();
    EXPECT_EQ(janela.Acao(), QStringLiteral("Inserir"));

    janela.fraDetalhes->edtNomeRazao->setText(QStringLiteral("ANA DE SOUZA"));
    janela.fraDetalhes->edtFone1->setText(QStringLiteral("(11) 3333-4444"));
    dialogos.respostas.enqueue(true);   // yes: the address
    janela.btnSalvar->click();
    EXPECT_EQ(dialogos.perguntas, QStringList{QStringLiteral("Deseja Cadastrar o endereço deste Contribuinte?")});
    EXPECT_EQ(janela.pgcPrincipal->currentIndex(), 2);
    EXPECT_TRUE(janela.EtapaEndereco());

    // The same button does two things. During the address step it just ends the step and returns
    // to page 1; the insert goes on, and name, phone and document are still there.
    janela.btnCancelar->click();
    EXPECT_EQ(janela.Acao(), QStringLiteral("Inserir"));
    EXPECT_FALSE(janela.EtapaEndereco());
    EXPECT_EQ(janela.pgcPrincipal->currentIndex(), 1);
    EXPECT_EQ(janela.fraDetalhes->edtNomeRazao->text(), QStringLiteral("ANA DE SOUZA"));
    EXPECT_EQ(janela.fraDetalhes->edtFone1->text(), QStringLiteral("(11) 3333-4444"));
    EXPECT_EQ(janela.fraDetalhes->Documento(2), CpfA);
    // Neither the stopped save nor the return from the address step may have written anything, so
    // the CPF is not in the database yet.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA_FISICA where CPF = '%1'").arg(CpfA)), 0);

    // This time the page is opened by hand and not through the question. With an address filled
    // in, the save does not ask for one, and so the single queued Yes is for the search.
    janela.pgcPrincipal->setCurrentIndex(2);
    edicao_PreencherEndereco(*janela.fraEnderecos);
    dialogos.respostas.enqueue(true);   // "Deseja efetuar pesquisa total?"
    janela.btnSalvar->click();
    ASSERT_EQ(janela.Acao(), QStringLiteral("Consultar")) << Textos(dialogos).join(u'|').toStdString();
    // The person is reached through the CPF, and the street type is read by its description.
    // trimmed drops the blanks that a fixed-width column would add.
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select T.DS_TP_LOGRADOURO from ROJ_ENDERECO E inner join ROJ_PESSOA P on "
                                        "(P.ID_PESSOA = E.ID_PESSOA) inner join ROJ_PESSOA_FISICA F on "
                                        "(F.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA) inner join ROJ_TP_LOGRADOURO T on "
                                        "(T.ID_TP_LOGRADOURO = E.ID_TP_LOGRADOURO) where F.CPF = '%1' and "
                                        "E.PRINCIPAL = 1 and E.ENTREGA = 1")
                             .arg(CpfA))
                  .toString()
                  .trimmed(),
              QStringLiteral("RUA"));

    edicao_NovaFisica(CpfB);
    janela.btnNovo->click();
    janela.fraDetalhes->edtNomeRazao->setText(QStringLiteral("DESISTIU"));
    // Outside the address step cancelling ends the insert at once, without a question, and the
    // name is not stored.
    janela.btnCancelar->click();
    EXPECT_EQ(janela.Acao(), QStringLiteral("Consultar"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA where NOME_RAZAO = 'DESISTIU'")), 0);
}

// Closing the window's frame in the main window with a record in edit
// asks first: "Cancelar" keeps the window and what was typed, "Não" drops
// the record and closes.
TEST_P(CadContribuinteEdicao, FecharComEdicaoPergunta)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    // Closing the frame may delete the window. A QPointer turns null when that happens, so the
    // test can check that the window survived the first attempt before it reads its boxes.
    QPointer<TfrmCadPessoaContribuinte> janela = new TfrmCadPessoaContribuinte;
    janela->DefinirDireitos(edicao_Direitos(true, false));
    QPointer<QMdiSubWindow> sub = area.Hospedar(janela);
    edicao_NovaFisica(CpfA);
    janela->btnNovo->click();
    janela->fraDetalhes->edtNomeRazao->setText(QStringLiteral("ANA DE SOUZA"));

    // Messages with buttons take their answers from a queue of their own, apart from the Yes/No
    // questions. close returns false when the window refuses to close, which is what "Cancelar"
    // must bring about.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(sub->close());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Cadastro de Contribuintes. Deseja salvá-las?"));
    ASSERT_FALSE(janela.isNull());
    EXPECT_EQ(janela->Acao(), QStringLiteral("Inserir"));
    EXPECT_EQ(janela->fraDetalhes->edtNomeRazao->text(), QStringLiteral("ANA DE SOUZA"));

    dialogos.botoes.enqueue(IDialogos::mrNao);
    // The question is asked again on the second attempt, hence two messages in the list. "Não"
    // lets the frame close, and nothing of the new person is in the database.
    EXPECT_TRUE(sub->close());
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 2);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_PESSOA where NOME_RAZAO = 'ANA DE SOUZA'")), 0);
}

// The buttons of the register show their pictures.
TEST_P(CadContribuinteEdicao, BotoesComFiguras)
{
    // No rights are given and nothing is listed or shown: the pictures must be in place as soon as
    // the window is built.
    TfrmCadPessoaContribuinte janela;
    for (QAbstractButton *botao : std::initializer_list<QAbstractButton *>{
             janela.btnPesquisar, janela.btnFiltrar, janela.btnNovo, janela.btnEditar, janela.btnImprimir,
             janela.btnSalvar, janela.btnCancelar, janela.btnSelecionar, janela.btnFechar, janela.btnOpcoes})
        EXPECT_FALSE(botao->icon().isNull()) << botao->objectName().toStdString();
}

// The phone boxes take digits and the usual punctuation; a letter typed
// or pasted is refused. A number stored earlier with letters still takes
// the clerk's corrections.
TEST_P(CadContribuinteEdicao, TelefoneRecusaLetras)
{
    TfraDetalhesContribuinte detalhes;
    for (QLineEdit *fone : {detalhes.edtFone1, detalhes.edtFone2, detalhes.edtFax, detalhes.edtCelular}) {
        SCOPED_TRACE(fone->objectName().toStdString());
        // Typed key by key, the text loses its "a" and its "r" and keeps the rest: "(11)
        // 9a8765-4321 r.2" becomes "(11) 98765-4321 .2".
        QTest::keyClicks(fone, QStringLiteral("(11) 9a8765-4321 r.2"));
        EXPECT_EQ(fone->text(), QStringLiteral("(11) 98765-4321 .2"));
        fone->clear();
        // insert brings the text in at one go, as a paste does. It is not refused as a whole:
        // "ramal" is dropped, and the blanks on either side of it stay, which makes two before the
        // 12.
        fone->insert(QStringLiteral("3333-4444 ramal 12"));
        EXPECT_EQ(fone->text(), QStringLiteral("3333-4444  12"));
    }
    detalhes.edtFone1->setText(QStringLiteral("3333-4444 ramal 2"));
    // Moves the cursor to the end without selecting, so that Backspace takes away one character
    // and not the whole text. The number loses its 2 and, with that first correction, the word
    // "ramal" too; the two blanks around it remain.
    detalhes.edtFone1->end(false);
    QTest::keyClick(detalhes.edtFone1, Qt::Key_Backspace);
    EXPECT_EQ(detalhes.edtFone1->text(), QStringLiteral("3333-4444  "));
}

// On the main window of a 1366 × 768 screen the register opens whole in
// the window area, and with a new person and its address on screen its
// "&Salvar" is in view: the tall pages scroll inside the window. The
// picture goes under the build folder for a person to look at.
TEST_P(CadContribuinteEdicao, CabeNaTelaDe1366x768)
{
    TDialogosTeste dialogos;
    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Tessaly"));
    principal.menuBar()->addMenu(QStringLiteral("Cadastros"));
    principal.addToolBar(QStringLiteral("Atalhos"))->addAction(QStringLiteral("Contribuintes"));
    principal.statusBar()->showMessage(QStringLiteral("Pronto"));
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    // The main window maximised on that screen: less the task bar and its
    // own title bar.
    principal.resize(1366, 768 - 40 - 30);
    // Shown for real, even though offscreen: the layouts need it to give the area its size, and
    // isVisible below would otherwise be false for the buttons.
    principal.show();

    auto *janela = new TfrmCadPessoaContribuinte;
    janela->DefinirDireitos(edicao_Direitos(true, false));
    QMdiSubWindow *sub = area->addSubWindow(janela);
    sub->show();
    // Placed as the dispatcher places a window: centred in the area.
    const QRect visivel = area->viewport()->rect();
    sub->move((visivel.width() - sub->width()) / 2, (visivel.height() - sub->height()) / 2);
    // contains wants the whole frame inside, so one pixel over an edge fails. The two sizes are
    // printed to show by how much it does not fit.
    EXPECT_TRUE(visivel.contains(sub->geometry()))
        << sub->width() << "x" << sub->height() << " em " << visivel.width() << "x" << visivel.height();

    edicao_NovaFisica(CpfA);
    janela->btnNovo->click();
    janela->fraDetalhes->edtNomeRazao->setText(QStringLiteral("ANA DE SOUZA"));
    janela->fraDetalhes->edtFone1->setText(QStringLiteral("(11) 3333-4444"));
    janela->pgcPrincipal->setCurrentIndex(2);
    edicao_PreencherEndereco(*janela->fraEnderecos);
    // Lets the pending layout work finish, so that the positions measured below are the final
    // ones.
    QCoreApplication::processEvents();

    // Being visible is not enough, since a control cut off by the area's edge still counts as
    // visible to Qt. Its rectangle is therefore brought into the coordinates of the window area
    // and must lie wholly inside.
    const auto emVista = [&](QWidget *controle) {
        const QRect onde(controle->mapTo(area->viewport(), QPoint(0, 0)), controle->size());
        return controle->isVisible() && visivel.contains(onde);
    };
    // The details and address pages are the tall ones. Each must be a scroll area itself, so that
    // its content scrolls while save and cancel stay in place.
    for (int pagina : {1, 2}) {
        janela->pgcPrincipal->setCurrentIndex(pagina);
        QCoreApplication::processEvents();
        SCOPED_TRACE(pagina);
        EXPECT_TRUE(emVista(janela->btnSalvar));
        EXPECT_TRUE(emVista(janela->btnCancelar));
        EXPECT_NE(qobject_cast<QScrollArea *>(janela->pgcPrincipal->currentWidget()), nullptr);
    }
    // Checked a second time because filling the pages could have made the window grow beyond the
    // area.
    EXPECT_TRUE(visivel.contains(sub->geometry()));

    sub->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(emVista(janela->btnSalvar));
    // Back to its normal size before the picture, since a maximised window could not be centred as
    // the dispatcher does it.
    sub->showNormal();

    // The picture: the whole screen's size, the window placed as above.
    principal.resize(1366, 768);
    QCoreApplication::processEvents();
    // The main window has just grown by 70 pixels in height, so the area is measured again;
    // visivel still holds the earlier, smaller size.
    const QRect tela = area->viewport()->rect();
    sub->move((tela.width() - sub->width()) / 2, (tela.height() - sub->height()) / 2);
    QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
    const QString arquivo = QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/CadastroContribuintes_1366x768_%1.png")
                                .arg(Postgres() ? QStringLiteral("Postgres") : QStringLiteral("Firebird"));
    EXPECT_TRUE(principal.grab().save(arquivo)) << arquivo.toStdString();
    janela->btnCancelar->click();
}

// Runs each test of the fixture once per server that ServidoresDeTeste returns, with the server in
// the test's name. A test that depends on the server's dialect asks Postgres() for the one in use.
INSTANTIATE_TEST_SUITE_P(Servidores, CadContribuinteEdicao, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
