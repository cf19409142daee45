#include "JanelaModalTeste.h"
#include "AssociaPessoa.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Criptografia.h"
#include "DialogosTeste.h"
#include "F_Cad_Grupos.h"
#include "F_Cad_User.h"
#include "F_PesquisaUsuario.h"
#include "FactoryGrupo.h"
#include "FactoryUsuario.h"
#include "GradeKolt.h"
#include "VinculoFuncionario.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

const QString dlgu_Mascara = QStringLiteral("******");

// What a user row and its link hold.
struct dlgu_TLinha {
    QString nome;
    QString nomeCompleto;
    QString intruso;
    QString senha;
    int chapa = -2;   // -2: no link row
    QString documento;
};

// Leaving or entering a field, as the keyboard focus does.
void dlgu_Foco(QWidget *campo, QEvent::Type tipo)
{
    QFocusEvent evento(tipo, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &evento);
}

} // namespace

class DialogosUsuario : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication()) << "the window tests need a QApplication";
        Banco().Executar(QStringLiteral(
            "insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001, C031) values (7, 'Ana D''Ávila', '123.456.789-01999')"));
        Banco().Executar(QStringLiteral(
            "insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001, C031) values (8, 'Bruno Ção', '98765432100')"));
        Banco().Executar(QStringLiteral("insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001, C031, C012) "
                                        "values (9, 'Carla Demitida', '1', '2020-01-31 00:00:00')"));
    }

    // A user with a password, in the given state, linked to staff number 7.
    int CriarUsuario(const QString &nome, const QString &senha, const QString &intruso = QStringLiteral("N"))
    {
        TFactoryUsuario factory;
        TvoUVE_Usuario vo;
        vo.SetNome(nome);
        vo.SetNome_Completo(QStringLiteral("Nome de ") + nome);
        vo.SetIntruso(intruso);
        factory.AddUsuario(vo);
        factory.SetPassword(vo.Codigo_Usuario(), senha);
        GravarVinculoFuncionario(vo.Codigo_Usuario(), 7, QStringLiteral("12345"));
        return vo.Codigo_Usuario();
    }

    dlgu_TLinha Linha(int codigo)
    {
        dlgu_TLinha linha;
        TConjuntoDados dados(QStringLiteral("qUsuario"));
        dados.DefinirSQL(QStringLiteral("select U.NOME, U.NOME_COMPLETO, U.INTRUSO, U.SENHA, C.CHAPA, C.DOCUMENTO "
                                        "from UVE_USUARIOS U left join UVE_USUARIO_COMPLEMENTO C "
                                        "on C.CODIGO_USUARIO = U.CODIGO_USUARIO where U.CODIGO_USUARIO = :C"));
        dados.DefinirParametro(QStringLiteral("C"), codigo);
        dados.Abrir();
        if (dados.Quantidade() != 1)
            return linha;
        linha.nome = dados.Valor(0).toString();
        linha.nomeCompleto = dados.Valor(1).toString();
        linha.intruso = dados.Valor(2).toString();
        linha.senha = dados.Valor(3).toString();
        linha.chapa = dados.Valor(4).isNull() ? -2 : dados.Valor(4).toInt();
        linha.documento = dados.Valor(5).toString();
        return linha;
    }

    // The row's integrity value holds, as the login checks it.
    bool CRCValido(int codigo)
    {
        TFactoryUsuario factory;
        TvoUVE_Usuario vo;
        factory.FindUsuarioByCodigo(codigo, vo);
        return factory.VerificarCRC(vo);
    }

    int Quantos(const QString &sql) { return Banco().Valor(sql).toInt(); }

    void ReusarSenha()
    {
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR) "
                                        "values ('UVE', 'REUSENHA', '', 'L', 'S')"));
    }

    void Senhas(TF_Cad_User &janela, const QString &nova, const QString &confirmacao)
    {
        janela.edtNovaSenha->setText(nova);
        janela.edtConfirmacaoSenha->setText(confirmacao);
    }

    TDialogosTeste dialogos;
};

// ---- New user

// A new user: the login in upper case, the full name, state "F" with the
// box ticked, the password kept only in the salted form, a valid integrity
// value, and the link with CHAPA -1 when "Chapa" is empty.
TEST_P(DialogosUsuario, NovoUsuarioGravaTudo)
{
    TF_Cad_User janela;
    janela.PrepararNovoUsuario();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Novo Usuário"));
    EXPECT_TRUE(janela.chkTrocarSenha->isChecked());
    EXPECT_FALSE(janela.edtSenhaAntiga->isEnabled());

    Digitar(janela.edtNome, QStringLiteral("joana"));
    EXPECT_EQ(janela.edtNome->text(), QStringLiteral("JOANA"));
    janela.edtNomeCompleto->setText(QStringLiteral("Joana D'Arc ção"));
    Digitar(janela.edtDocumento, QStringLiteral("12a34"));
    Senhas(janela, QStringLiteral("Pr1meira'%"), QStringLiteral("Pr1meira'%"));
    janela.btnConfirmar->click();
    ASSERT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.first().texto.toStdString();
    EXPECT_EQ(janela.result(), QDialog::Accepted);

    const dlgu_TLinha linha = Linha(janela.IDUsuario());
    EXPECT_EQ(linha.nome, QStringLiteral("JOANA"));
    EXPECT_EQ(linha.nomeCompleto, QStringLiteral("Joana D'Arc ção"));
    EXPECT_EQ(linha.intruso, QStringLiteral("F"));
    EXPECT_TRUE(linha.senha.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("Pr1meira'%"), linha.senha));
    EXPECT_EQ(linha.chapa, -1);
    EXPECT_EQ(linha.documento, QStringLiteral("1234"));
    EXPECT_TRUE(CRCValido(janela.IDUsuario()));
}

// A new user is one transaction: when the link cannot be written after the
// user row, nothing of the user stays and the dialog stays open.
TEST_P(DialogosUsuario, NovoUsuarioEhUmaTransacao)
{
    TF_Cad_User janela;
    janela.PrepararNovoUsuario();
    janela.edtNome->setText(QStringLiteral("PEDRO"));
    janela.edtNomeCompleto->setText(QStringLiteral("Pedro"));
    // Longer than the link's DOCUMENTO column: the server refuses the link.
    janela.edtDocumento->setText(QStringLiteral("123456789012345678901234567890"));
    Senhas(janela, QStringLiteral("segredo1"), QStringLiteral("segredo1"));
    janela.btnConfirmar->click();

    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().icone, IDialogos::TIcone::Erro);
    EXPECT_NE(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Quantos(QStringLiteral("select count(*) from UVE_USUARIOS where NOME = 'PEDRO'")), 0);
    EXPECT_EQ(Quantos(QStringLiteral("select count(*) from UVE_USUARIO_COMPLEMENTO")), 0);

    // The same dialog, mended, saves.
    janela.edtDocumento->setText(QStringLiteral("123"));
    janela.btnConfirmar->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Quantos(QStringLiteral("select count(*) from UVE_USUARIOS where NOME = 'PEDRO'")), 1);
}

// ---- Refusals

// Each refusal shows its message titled "Salvar Usuário", keeps the dialog
// open and writes nothing. An empty password is refused even with the
// forced change ticked.
TEST_P(DialogosUsuario, RecusasDaConfirmacao)
{
    const int codigo = CriarUsuario(QStringLiteral("MARIA"), QStringLiteral("atual123"));
    const dlgu_TLinha antes = Linha(codigo);

    struct TCaso {
        const char *nome;
        TF_Cad_User::TAcao acao;
        QString antiga;
        QString nova;
        QString confirmacao;
        QString mensagem;
        IDialogos::TIcone icone;
    };
    const QList<TCaso> casos{
        {"novo sem senha", TF_Cad_User::acNovoUsuario, QString(), QString(), QString(),
         QStringLiteral("A senha não pode ficar em branco."), IDialogos::TIcone::Aviso},
        {"novo só brancos", TF_Cad_User::acNovoUsuario, QString(), QStringLiteral("   "), QStringLiteral("   "),
         QStringLiteral("A senha não pode ficar em branco."), IDialogos::TIcone::Aviso},
        {"confirmação diferente", TF_Cad_User::acNovoUsuario, QString(), QStringLiteral("abc123"),
         QStringLiteral("abc124"), QStringLiteral("Confirmação de senha diferente da senha informada."),
         IDialogos::TIcone::Aviso},
        {"mesma senha antiga", TF_Cad_User::acTrocarSenha, QStringLiteral("atual123"), QStringLiteral("atual123"),
         QStringLiteral("atual123"), QStringLiteral("A senha nova não pode ser a mesma senha antiga."),
         IDialogos::TIcone::Aviso},
        {"senha atual errada", TF_Cad_User::acTrocarSenha, QStringLiteral("errada"), QStringLiteral("nova123"),
         QStringLiteral("nova123"), QStringLiteral("Senha atual não confere."), IDialogos::TIcone::Informacao},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        dialogos.mensagens.clear();
        TF_Cad_User janela;
        if (caso.acao == TF_Cad_User::acNovoUsuario) {
            janela.PrepararNovoUsuario();
            janela.edtNome->setText(QStringLiteral("NOVO"));
            janela.edtNomeCompleto->setText(QStringLiteral("Novo"));
        } else {
            janela.PrepararTrocaSenha(codigo);
            janela.edtSenhaAntiga->setText(caso.antiga);
        }
        Senhas(janela, caso.nova, caso.confirmacao);
        janela.btnConfirmar->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Salvar Usuário"));
        EXPECT_EQ(dialogos.mensagens.first().texto, caso.mensagem);
        EXPECT_EQ(dialogos.mensagens.first().icone, caso.icone);
        EXPECT_NE(janela.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Quantos(QStringLiteral("select count(*) from UVE_USUARIOS where NOME = 'NOVO'")), 0);
    EXPECT_EQ(Linha(codigo).senha, antes.senha);

    // With REUSENHA "S" the same password is taken again.
    ReusarSenha();
    dialogos.mensagens.clear();
    TF_Cad_User janela;
    janela.PrepararTrocaSenha(codigo);
    janela.edtSenhaAntiga->setText(QStringLiteral("atual123"));
    Senhas(janela, QStringLiteral("atual123"), QStringLiteral("atual123"));
    janela.btnConfirmar->click();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_NE(Linha(codigo).senha, antes.senha);   // a fresh salt
    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("atual123"), Linha(codigo).senha));
}

// ---- Edit

// Untouched password fields keep the stored password ("******" is never
// stored); a typed one replaces it. A blocked or inactive user stays so; an
// active one takes "F" or "N" from the box.
TEST_P(DialogosUsuario, EdicaoGuardaSenhaEBloqueio)
{
    const int codigo = CriarUsuario(QStringLiteral("LUCAS"), QStringLiteral("Segr3do"));
    const QString senhaAntes = Linha(codigo).senha;

    TF_Cad_User janela;
    janela.PrepararEdicao(codigo);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Editar Usuário"));
    EXPECT_EQ(janela.edtNome->text(), QStringLiteral("LUCAS"));
    EXPECT_EQ(janela.edtChapa->text(), QStringLiteral("7"));
    EXPECT_EQ(janela.edtDocumento->text(), QStringLiteral("12345"));
    EXPECT_EQ(janela.edtNovaSenha->text(), dlgu_Mascara);
    EXPECT_FALSE(janela.edtSenhaAntiga->isEnabled());
    janela.edtNomeCompleto->setText(QStringLiteral("Lucas Alterado"));
    janela.btnConfirmar->click();
    ASSERT_EQ(janela.result(), QDialog::Accepted);
    dlgu_TLinha linha = Linha(codigo);
    EXPECT_EQ(linha.nomeCompleto, QStringLiteral("Lucas Alterado"));
    EXPECT_EQ(linha.senha, senhaAntes);
    EXPECT_FALSE(ChecarSenhaArmazenada(dlgu_Mascara, linha.senha));
    EXPECT_TRUE(CRCValido(codigo));

    TF_Cad_User outra;
    outra.PrepararEdicao(codigo);
    Senhas(outra, QStringLiteral("N0va"), QStringLiteral("N0va"));
    outra.btnConfirmar->click();
    ASSERT_EQ(outra.result(), QDialog::Accepted);
    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("N0va"), Linha(codigo).senha));

    struct TCaso {
        const char *estado;
        bool trocar;
        const char *gravado;
    };
    const QList<TCaso> casos{
        {"S", false, "S"}, {"S", true, "S"}, {"R", false, "R"}, {"I", true, "I"},
        {"N", true, "F"},  {"F", false, "N"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(QLatin1String(caso.estado), QLatin1String(caso.gravado)).toStdString());
        Banco().Executar(QStringLiteral("update UVE_USUARIOS set INTRUSO = '%1' where CODIGO_USUARIO = %2")
                             .arg(QLatin1String(caso.estado))
                             .arg(codigo));
        TFactoryUsuario().SetCRC(codigo);
        TF_Cad_User edicao;
        edicao.PrepararEdicao(codigo);
        edicao.chkTrocarSenha->setChecked(caso.trocar);
        edicao.btnConfirmar->click();
        // The data access takes no "R" (the personnel module writes it): that
        // edit is refused, and the block stays all the same.
        if (QLatin1String(caso.estado) != QLatin1String("R")) {
            EXPECT_EQ(edicao.result(), QDialog::Accepted);
        }
        EXPECT_EQ(Linha(codigo).intruso, QLatin1String(caso.gravado));
    }
}

// Clearing "Chapa" stores -1; a new staff number brings the employee's name
// and document (cut to 14 characters) when the field is left, an unknown
// one empties them.
TEST_P(DialogosUsuario, ChapaLimpaENumeroNovo)
{
    const int codigo = CriarUsuario(QStringLiteral("RITA"), QStringLiteral("Segr3do"));
    TF_Cad_User janela;
    janela.PrepararEdicao(codigo);
    dlgu_Foco(janela.edtChapa, QEvent::FocusIn);
    janela.edtChapa->clear();
    dlgu_Foco(janela.edtChapa, QEvent::FocusOut);
    EXPECT_EQ(janela.edtNomeCompleto->text(), QStringLiteral("Nome de RITA"));
    janela.btnConfirmar->click();
    ASSERT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(Linha(codigo).chapa, -1);

    TF_Cad_User outra;
    outra.PrepararEdicao(codigo);
    dlgu_Foco(outra.edtChapa, QEvent::FocusIn);
    Digitar(outra.edtChapa, QStringLiteral("7x"));
    EXPECT_EQ(outra.edtChapa->text(), QStringLiteral("7"));
    dlgu_Foco(outra.edtChapa, QEvent::FocusOut);
    EXPECT_EQ(outra.edtNomeCompleto->text(), QStringLiteral("Ana D'Ávila"));
    EXPECT_EQ(outra.edtDocumento->text(), QStringLiteral("123.456.789-01"));

    dlgu_Foco(outra.edtChapa, QEvent::FocusIn);
    outra.edtChapa->setText(QStringLiteral("55"));
    dlgu_Foco(outra.edtChapa, QEvent::FocusOut);
    EXPECT_TRUE(outra.edtNomeCompleto->text().isEmpty());
    EXPECT_TRUE(outra.edtDocumento->text().isEmpty());
}

// The ellipsis of "Chapa": the picker lists the employees not dismissed,
// preselects the typed number, and its choice fills the three fields;
// cancelling it changes nothing.
TEST_P(DialogosUsuario, EscolhaDoFuncionario)
{
    TF_Cad_User janela;
    janela.PrepararNovoUsuario();
    janela.edtChapa->setText(QStringLiteral("7"));
    QuandoAbrir<TF_SelecionaPessoaRH>([](TF_SelecionaPessoaRH *lista) {
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("Selecione o funcionário"));
        const QAbstractItemModel *modelo = lista->dxDBGrid1->model();
        ASSERT_EQ(modelo->rowCount(), 2);   // the dismissed employee is not offered
        EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Chapa"));
        EXPECT_EQ(lista->dxDBGrid1->currentIndex().siblingAtColumn(1).data().toString(), QStringLiteral("Ana D'Ávila"));
        lista->dxDBGrid1->setCurrentIndex(modelo->index(1, 0));
        lista->BT_Ok->click();
    });
    janela.btnChapa->click();
    EXPECT_EQ(janela.edtChapa->text(), QStringLiteral("8"));
    EXPECT_EQ(janela.edtNomeCompleto->text(), QStringLiteral("Bruno Ção"));
    EXPECT_EQ(janela.edtDocumento->text(), QStringLiteral("98765432100"));

    janela.edtNomeCompleto->setText(QStringLiteral("Digitado"));
    QuandoAbrir<TF_SelecionaPessoaRH>([](TF_SelecionaPessoaRH *lista) { lista->BT_Cancelar->click(); });
    janela.btnChapa->click();
    EXPECT_EQ(janela.edtChapa->text(), QStringLiteral("8"));
    EXPECT_EQ(janela.edtNomeCompleto->text(), QStringLiteral("Digitado"));
}

// ---- Password change

// The login's forced change: the current password is asked for, the
// forced change is cleared. A user still without a password (the first
// administrator) sets one without it.
TEST_P(DialogosUsuario, TrocaDeSenha)
{
    const std::function<bool(int)> trocarSenha = &TF_Cad_User::TrocarSenha;
    const int codigo = CriarUsuario(QStringLiteral("PAULO"), QStringLiteral("velha1"), QStringLiteral("F"));

    QuandoAbrir<TF_Cad_User>([](TF_Cad_User *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Editar Senha"));
        EXPECT_FALSE(janela->chkTrocarSenha->isVisibleTo(janela));
        // A change forced at the first login says why the dialog appears.
        EXPECT_TRUE(janela->lblPrimeiroAcesso->isVisibleTo(janela));
        EXPECT_EQ(janela->lblPrimeiroAcesso->text(), QStringLiteral("Primeiro acesso: defina uma nova senha."));
        EXPECT_FALSE(janela->edtNome->isEnabled());
        EXPECT_FALSE(janela->edtChapa->isEnabled());
        EXPECT_TRUE(janela->edtSenhaAntiga->isEnabled());
        janela->edtSenhaAntiga->setText(QStringLiteral("velha1"));
        janela->edtNovaSenha->setText(QStringLiteral("n0va"));
        janela->edtConfirmacaoSenha->setText(QStringLiteral("n0va"));
        janela->btnConfirmar->click();
    });
    EXPECT_TRUE(trocarSenha(codigo));
    dlgu_TLinha linha = Linha(codigo);
    EXPECT_EQ(linha.intruso, QStringLiteral("N"));
    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("n0va"), linha.senha));
    EXPECT_EQ(linha.chapa, 7);
    EXPECT_TRUE(CRCValido(codigo));

    QuandoAbrir<TF_Cad_User>([](TF_Cad_User *janela) {
        EXPECT_FALSE(janela->lblPrimeiroAcesso->isVisibleTo(janela)) << "a troca pedida pelo usuário";
        janela->btnCancelar->click();
    });
    EXPECT_FALSE(trocarSenha(codigo));

    QuandoAbrir<TF_Cad_User>([](TF_Cad_User *janela) {
        EXPECT_FALSE(janela->edtSenhaAntiga->isEnabled());
        janela->edtNovaSenha->setText(QStringLiteral("Adm1n!"));
        janela->edtConfirmacaoSenha->setText(QStringLiteral("Adm1n!"));
        janela->btnConfirmar->click();
    });
    EXPECT_TRUE(trocarSenha(1));
    linha = Linha(1);
    EXPECT_EQ(linha.intruso, QStringLiteral("N"));
    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("Adm1n!"), linha.senha));
    EXPECT_TRUE(CRCValido(1));
}

// ---- Groups

// The name takes only 1 to 15 letters or digits; a new group is written
// and then edited; a refusal of the data access is shown and the dialog
// stays open.
TEST_P(DialogosUsuario, CadastroDeGrupo)
{
    TF_Cad_Grupos novo;
    novo.Preparar(0);
    EXPECT_EQ(novo.windowTitle(), QStringLiteral("Novo Grupo"));
    Digitar(novo.edtNomeGrupo, QStringLiteral("Fis cal É1234567890123"));
    EXPECT_EQ(novo.edtNomeGrupo->text(), QStringLiteral("Fiscal123456789"));
    novo.btnConfirmar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("'DESCRICAO' não pode ficar vazio."));
    EXPECT_NE(novo.result(), QDialog::Accepted);

    novo.edtDescricaoGrupo->setText(QStringLiteral("Fiscais d'água"));
    novo.btnConfirmar->click();
    ASSERT_EQ(novo.result(), QDialog::Accepted);
    const int codigo = Banco().Valor(QStringLiteral("select CODIGO_GRUPO from UVE_GRUPO_USUARIOS "
                                                    "where NOME_GRUPO = 'FISCAL123456789'")).toInt();
    ASSERT_GT(codigo, 0);

    TF_Cad_Grupos edicao;
    edicao.Preparar(codigo);
    EXPECT_EQ(edicao.windowTitle(), QStringLiteral("Editar Grupo"));
    EXPECT_EQ(edicao.edtDescricaoGrupo->text(), QStringLiteral("FISCAIS D'ÁGUA"));
    edicao.edtNomeGrupo->setText(QStringLiteral("FISCAL"));
    edicao.btnConfirmar->click();
    ASSERT_EQ(edicao.result(), QDialog::Accepted);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME_GRUPO from UVE_GRUPO_USUARIOS where CODIGO_GRUPO = %1")
                                .arg(codigo)).toString(),
              QStringLiteral("FISCAL"));
}

// ---- User search

// The name goes into the box, but the list starts full; "&Pesquisar" keeps
// the full names that contain the text (quotes, "%" and "_" as they are);
// "&Selecionar" gives the user, Cancelar code -1, and with an empty list
// it does nothing.
TEST_P(DialogosUsuario, PesquisaDeUsuario)
{
    const int maria = CriarUsuario(QStringLiteral("MARIA"), QStringLiteral("x1"));
    CriarUsuario(QStringLiteral("JOSE"), QStringLiteral("x1"));
    Banco().Executar(QStringLiteral("update UVE_USUARIOS set NOME_COMPLETO = 'Maria D''Ávila 100%' "
                                    "where CODIGO_USUARIO = %1").arg(maria));

    QuandoAbrir<TF_PesquisaUsuario>([](TF_PesquisaUsuario *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Pesquisar Usuário"));
        EXPECT_EQ(janela->edtPesquisar->text(), QStringLiteral("D'Ávila 100%"));
        EXPECT_EQ(janela->dxDBGrid1->model()->rowCount(), 3);   // with the administrator
        janela->btnPesquisar->click();
        ASSERT_EQ(janela->dxDBGrid1->model()->rowCount(), 1);
        janela->btSeleciona->click();
    });
    const TInfoUsuario escolhido = TF_PesquisaUsuario::retornaUsuario(QStringLiteral("D'Ávila 100%"));
    EXPECT_EQ(escolhido.codUsuario, maria);
    EXPECT_EQ(escolhido.Usuario, QStringLiteral("MARIA"));
    EXPECT_EQ(escolhido.NomeCompleto, QStringLiteral("Maria D'Ávila 100%"));

    QuandoAbrir<TF_PesquisaUsuario>([](TF_PesquisaUsuario *janela) {
        for (const QString &texto : {QStringLiteral("_"), QStringLiteral("maria"), QStringLiteral("'; --"),
                                     QString(41, QLatin1Char('M'))}) {
            SCOPED_TRACE(texto.toStdString());
            janela->edtPesquisar->setText(texto);
            janela->btnPesquisarClick();
            EXPECT_EQ(janela->dxDBGrid1->model()->rowCount(), 0);
        }
        janela->btSeleciona->click();
        EXPECT_TRUE(janela->isVisible());
        janela->btCancelar->click();
    });
    const TInfoUsuario cancelado = TF_PesquisaUsuario::retornaUsuario(QString());
    EXPECT_EQ(cancelado.codUsuario, -1);
    EXPECT_TRUE(cancelado.Usuario.isEmpty());
    EXPECT_TRUE(cancelado.NomeCompleto.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, DialogosUsuario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
