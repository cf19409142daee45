/*
 * Tests the upkeep of e-mail data sources and layouts: what a save refuses and with which message,
 * which columns carry the key and e-mail marks, and what a deletion takes along. The fixture
 * creates a small persons table; a test saves a source over it with Fonte, changes it through the
 * static methods of the two registers, and reads the tables back with Marcas or Contar. Recusa
 * turns a refused call into its message for comparison. Tests that need a database run once per
 * configured server, while the pure text checks run once without one.
 */
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "ArquivosHostis.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroEmail.h"
#include "ConjuntoDados.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "SentencasPreparadas.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

// Shared ground of the database tests. GoogleTest builds a new fixture for each test, so the
// helpers keep no state between tests and the source ids are passed along by hand.
class CadastroEmail : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral("create table CEM_PESSOAS (ID integer not null primary key, NOME varchar(60), "
                                        "EMAIL varchar(100))"));
        Banco().Executar(QStringLiteral("insert into CEM_PESSOAS values (1, 'João', 'joao@kolt.test')"));
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // A source over CEM_PESSOAS, saved as the clerk saves it.
    int Fonte(const QString &select = QStringLiteral("a.id, a.nome, a.email from cem_pessoas a"),
              const QString &where = QString())
    {
        // The id starts at 0 and Salvar writes the drawn number back into fonte, which is why a
        // local variable is passed and its Id returned. The empty last argument is the previous
        // Select, which a new source does not have.
        TFonteEmail fonte{0, QStringLiteral("Pessoas"), QStringLiteral("KOLT"), select, where};
        TCadastroFonteEmail::Salvar(fonte, opInserir, QString());
        return fonte.Id;
    }

    // "NAME key email" of the source's columns in ID_CAMPO order.
    QStringList Marcas(int idArquivo) const
    {
        // Reads the marks straight from the table, so a test checks what was stored and not what
        // the register reports. Names are trimmed and put in upper case to compare alike on each
        // server; a column with only the e-mail mark reads "EMAIL 0 1".
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select SQL_CAMPO, CAMPO_CHAVE, CAMPO_EMAIL from ROJ_ARQUIVO_EMAIL_CAMPO "
                                         "where ID_ARQUIVO = :A order by ID_CAMPO"));
        consulta.Vincular(QStringLiteral("A"), idArquivo);
        consulta.Executar();
        QStringList marcas;
        while (consulta.Proximo())
            marcas.append(QStringLiteral("%1 %2 %3")
                              .arg(consulta.Valor(0).toString().trimmed().toUpper())
                              .arg(InteiroOuZero(consulta.Valor(1)))
                              .arg(InteiroOuZero(consulta.Valor(2))));
        return marcas;
    }

    int IdCampo(int idArquivo, const QString &nome)
    {
        // Give nome in upper case, since only the column side is converted. It is pasted into the
        // statement, so it must hold no quote.
        return Banco()
            .Valor(QStringLiteral("select ID_CAMPO from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = %1 and upper(SQL_CAMPO) = '%2'")
                       .arg(idArquivo)
                       .arg(nome))
            .toInt();
    }

    TDialogosTeste FDialogos;
};

TEST(TextoSQLEmail, RecusaAPalavraInicialEMaiusculaForaDosLiterais)
{
    // The forbidden word is found behind leading spaces and in mixed case, and the message names
    // it in upper case.
    EXPECT_EQ(Recusa([] { TCadastroFonteEmail::TextoSQL(QStringLiteral("  sElEcT a.id from x a")); }),
              QStringLiteral("Não é permitido inserir a instrução: SELECT"));
    EXPECT_EQ(Recusa([] { TCadastroFonteEmail::TextoSQL(QStringLiteral("where a.id = 1")); }),
              QStringLiteral("Não é permitido inserir a instrução: WHERE"));
    // Upper case stops at quotes: 'João' is data and "Misto" a quoted identifier, and changing
    // either would change what the query means.
    EXPECT_EQ(TCadastroFonteEmail::TextoSQL(QStringLiteral("a.nome from x a where a.nome = 'João' and \"Misto\" = 1")),
              QStringLiteral("A.NOME FROM X A WHERE A.NOME = 'João' AND \"Misto\" = 1"));
}

TEST_P(CadastroEmail, FonteConfereNaOrdemEGuardaEmMaiusculas)
{
    struct Caso
    {
        TFonteEmail fonte;
        const char *mensagem;
    };
    // Each row passes the checks of the rows before it, so the messages prove the order: name,
    // Select, module, then the query itself. The first row has every field empty and still gets
    // only the name's message. A single space counts as an empty Select.
    const Caso casos[] = {
        {{0, "", "", "", ""}, "Campo Nome da Fonte de Dados vazio"},
        {{0, "P", "", " ", ""}, "Campo Select vazio"},
        {{0, "P", "", "a.id from cem_pessoas a", ""}, "Campo Módulo vazio"},
        {{0, "P", "KOLT", "a.id from tabela_que_nao_existe a", ""}, "Erro com a sentença SQL"},
    };
    for (const Caso &caso : casos) {
        // Salvar needs an object it can write the id to, so the constant case is copied first.
        TFonteEmail fonte = caso.fonte;
        EXPECT_EQ(Recusa([&] { TCadastroFonteEmail::Salvar(fonte, opInserir, QString()); }),
                  QString::fromUtf8(caso.mensagem));
    }
    // A refused save must leave no row behind, not even the last case, which fails only when the
    // query is tried.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_SQL")), 0);

    const int id = Fonte(QStringLiteral("a.id, a.nome, a.email from cem_pessoas a"), QStringLiteral("a.nome <> 'Zé'"));
    const TFonteEmail lida = TCadastroFonteEmail::Ler(id);
    EXPECT_EQ(lida.Select, QStringLiteral("A.ID, A.NOME, A.EMAIL FROM CEM_PESSOAS A"));
    EXPECT_EQ(lida.Where, QStringLiteral("A.NOME <> 'Zé'"));
    // The marks a new source gets by itself: ID becomes the key and EMAIL the address column.
    EXPECT_EQ(Marcas(id), (QStringList{"ID 1 0", "NOME 0 0", "EMAIL 0 1"}));
    // The pattern has a wildcard only at the front, so the audit text must end with this source's
    // id.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%Inseriu a Fonte de Dados %1'")
                         .arg(id)),
              1);
}

TEST_P(CadastroEmail, EditarSoOWhereGuardaAsMarcasEOSelectRefaz)
{
    const int id = Fonte();
    // Moves the key mark off its default place, so that kept marks can be told from rebuilt ones
    // below. Marking NOME also clears ID, as no answer is passed to prevent it.
    TCadastroFonteEmail::AlternarMarca(id, IdCampo(id, QStringLiteral("NOME")), TMarcaCampoEmail::Chave);
    ASSERT_EQ(Marcas(id), (QStringList{"ID 0 0", "NOME 1 0", "EMAIL 0 1"}));

    TFonteEmail fonte = TCadastroFonteEmail::Ler(id);
    const QString anterior = fonte.Select;
    fonte.Where = QStringLiteral("a.id > 0");
    // Salvar gets the Select as it was before the edit. Here it equals the current one, so the
    // columns and their marks stay.
    TCadastroFonteEmail::Salvar(fonte, opEditar, anterior);
    EXPECT_EQ(Marcas(id), (QStringList{"ID 0 0", "NOME 1 0", "EMAIL 0 1"}));

    fonte.Select = QStringLiteral("a.id, a.nome from cem_pessoas a");
    TCadastroFonteEmail::Salvar(fonte, opEditar, anterior);
    // The changed Select rebuilds the columns, and NOME loses the key mark set by hand. With no
    // EMAIL column left, the first column takes both marks, hence "ID 1 1".
    EXPECT_EQ(Marcas(id), (QStringList{"ID 1 1", "NOME 0 0"}));
}

TEST_P(CadastroEmail, MarcasDosCampos)
{
    const int id = Fonte();
    const int idId = IdCampo(id, QStringLiteral("ID"));
    const int idNome = IdCampo(id, QStringLiteral("NOME"));

    // Clearing the only key mark: told, and the default marked again.
    EXPECT_EQ(TCadastroFonteEmail::AlternarMarca(id, idId, TMarcaCampoEmail::Chave),
              QStringLiteral("Deve haver apenas um campo chave por arquivo."));
    EXPECT_EQ(Marcas(id), (QStringList{"ID 1 0", "NOME 0 0", "EMAIL 0 1"}));

    // Marking a second column is to be asked; No leaves it unmarked.
    EXPECT_TRUE(TCadastroFonteEmail::MarcaDeixaOutra(id, idNome, TMarcaCampoEmail::Email));
    // EMAIL already holds this mark itself, so no other column would lose it and nothing needs to
    // be asked.
    EXPECT_FALSE(TCadastroFonteEmail::MarcaDeixaOutra(id, IdCampo(id, QStringLiteral("EMAIL")), TMarcaCampoEmail::Email));
    EXPECT_EQ(TCadastroFonteEmail::OutraMarcaPergunta(TMarcaCampoEmail::Email),
              QStringLiteral("Existe outro campo marcado como campo de e-mail.\r\nPara continuar esse campo "
                             "será desmarcado!\r\nDeseja continuar?"));
    TCadastroFonteEmail::AlternarMarca(id, idNome, TMarcaCampoEmail::Email, false);
    EXPECT_EQ(Marcas(id), (QStringList{"ID 1 0", "NOME 0 0", "EMAIL 0 1"}));

    // A lone column cannot lose its marks.
    TFonteEmail fonte = TCadastroFonteEmail::Ler(id);
    const QString anterior = fonte.Select;
    // Cutting the Select to one column rebuilds the source, and ID then holds both marks.
    fonte.Select = QStringLiteral("a.id from cem_pessoas a");
    TCadastroFonteEmail::Salvar(fonte, opEditar, anterior);
    TCadastroFonteEmail::AlternarMarca(id, idId, TMarcaCampoEmail::Chave);
    EXPECT_EQ(Marcas(id), (QStringList{"ID 1 1"}));
}

TEST_P(CadastroEmail, FonteDeUmLayoutNaoSeExclui)
{
    const int id = Fonte();
    TLayoutEmail layout{0, QStringLiteral("Aviso"), QStringLiteral("Assunto"), id, {}, {}, {}};
    TCadastroLayoutEmail::Salvar(layout, opInserir);
    EXPECT_EQ(Recusa([&] { TCadastroFonteEmail::Excluir(id); }),
              QStringLiteral("Não é possível excluir essa fonte de dados,\rpois há layout(s) de e-mail vinculados à "
                             "ela.\rExclua ou desvincule o(s) layout(s) para continuar."));
    // The three columns ID, NOME and EMAIL are still there, so the refusal comes before anything
    // is deleted.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_CAMPO")), 3);

    // Once the layout is gone the same call succeeds, and the column rows go with the source.
    TCadastroLayoutEmail::Excluir(layout.Id);
    TCadastroFonteEmail::Excluir(id);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_CAMPO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_SQL")), 0);
}

// The data page: rows in the key's order under the clerk's titles; a
// stored text that is no single query, or that the server refuses, opens
// nothing and runs nothing.
TEST_P(CadastroEmail, DadosDaFonteNaOrdemDaChave)
{
    // Ana has the higher ID but the lower name: ordered by ID, João would come first, so Ana in
    // front proves that the key mark on NOME decides the order.
    Banco().Executar(QStringLiteral("insert into CEM_PESSOAS values (2, 'Ana', 'ana@kolt.test')"));
    const int id = Fonte();
    TCadastroFonteEmail::AlternarMarca(id, IdCampo(id, QStringLiteral("NOME")), TMarcaCampoEmail::Chave);
    TCadastroFonteEmail::DefinirDescricao(IdCampo(id, QStringLiteral("NOME")), QStringLiteral("Contribuinte"));

    TConjuntoDados dados(QStringLiteral("quDados"));
    // With one row to a page, going to position 1 has to fetch a second page, so the order is also
    // checked across pages. Positions count from 0.
    dados.DefinirLinhasPorPagina(1);
    TCadastroFonteEmail::AbrirDados(dados, id);
    EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("Ana"));
    EXPECT_EQ(dados.Campo(QStringLiteral("NOME")).RotuloExibido(), QStringLiteral("Contribuinte"));
    dados.IrPara(1);
    EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("João"));

    // One text smuggles in a second statement, the other names a missing table. They are written
    // by a direct update because Salvar tries the query and would turn the missing table away.
    const char *textos[] = {"a.id from cem_pessoas a; delete from cem_pessoas", "a.id from cem_ausente a"};
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        ExecutarSQL(AliasPadrao, QStringLiteral("update ROJ_ARQUIVO_EMAIL_SQL set SQL_SELECT = :S where ID_ARQUIVO = :A"),
                    {{QStringLiteral("S"), QString::fromUtf8(texto)}, {QStringLiteral("A"), id}});
        EXPECT_EQ(Recusa([&] { TCadastroFonteEmail::AbrirDados(dados, id); }), QStringLiteral("Erro com a sentença SQL"));
        // The dataset was open from the part above, so the failed call must also close it and not
        // leave the old rows showing.
        EXPECT_FALSE(dados.Ativo());
    }
    // Both persons are still there, so the delete after the semicolon never ran.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from CEM_PESSOAS")), 2);
}

TEST(ListaEmails, SeparadaPorPontoEVirgula)
{
    EXPECT_TRUE(TCadastroLayoutEmail::ListaEmailsValida(QStringLiteral("a@b.com;c@d.com")));
    // A blank list is valid because the copy and reply fields are optional. An empty entry inside
    // a list is not, so a closing or doubled semicolon fails below.
    EXPECT_TRUE(TCadastroLayoutEmail::ListaEmailsValida(QStringLiteral("   ")));
    EXPECT_TRUE(TCadastroLayoutEmail::ListaEmailsValida(QStringLiteral("Maria_Silva-1@Prefeitura.gov.br")));
    EXPECT_FALSE(TCadastroLayoutEmail::ListaEmailsValida(QStringLiteral("a@b.com;c@d.com;")));
    EXPECT_FALSE(TCadastroLayoutEmail::ListaEmailsValida(QStringLiteral("a@b.com;;c@d.com")));
}

TEST_P(CadastroEmail, LayoutConfereEExcluiTudoMenosAFonte)
{
    const int fonte = Fonte();
    struct Caso
    {
        TLayoutEmail layout;
        const char *mensagem;
    };
    // Each row has a single wrong field, so its message can come from that check alone. The last
    // three fields are the reply, copy and blind copy lists, in that order.
    const Caso casos[] = {
        {{0, " ", "A", fonte, {}, {}, {}}, "Nome do E-Mail não preenchido!!"},
        {{0, "N", "", fonte, {}, {}, {}}, "Assunto não preenchido!!"},
        {{0, "N", "A", 0, {}, {}, {}}, "Selecione a Fonte de Dados do E-Mail!"},
        {{0, "N", "A", fonte, "a@b.com;c@d.com;", {}, {}}, "E-mail(s) na seção Responder Para inválido!"},
        {{0, "N", "A", fonte, "a@b.com", "x", {}}, "E-mail(s) na seção Com Cópia inválido!"},
        {{0, "N", "A", fonte, {}, {}, "@"}, "E-mail(s) na seção Com Cópia Oculta inválido!"},
    };
    for (const Caso &caso : casos) {
        TLayoutEmail layout = caso.layout;
        EXPECT_EQ(Recusa([&] { TCadastroLayoutEmail::Salvar(layout, opInserir); }), QString::fromUtf8(caso.mensagem));
    }
    TLayoutEmail layout{0, QStringLiteral("Aviso"), QStringLiteral("Débitos"), fonte,
                        QStringLiteral("a@b.com;c@d.com"), QString(), QString()};
    TCadastroLayoutEmail::Salvar(layout, opInserir);
    // The refused saves above stored nothing, so the first accepted layout gets number 1.
    EXPECT_EQ(layout.Id, 1);
    // An empty copy list is stored as null, not as an empty text.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select COM_COPIA from ROJ_EMAIL_LAYOUT")).isNull());

    const int p1 = TCadastroLayoutEmail::SalvarParametro(layout.Id, {0, "DATA", "Data", "01/02/2026"});
    TCadastroLayoutEmail::SalvarParametro(layout.Id, {0, "LOCAL", "Local", "Sede"});
    EXPECT_EQ(Recusa([&] { TCadastroLayoutEmail::SalvarParametro(layout.Id, {0, "X", " ", "v"}); }),
              QStringLiteral("Campo Descrição não preenchido!"));
    // An edited parameter gets a new id and goes last.
    const int p3 = TCadastroLayoutEmail::SalvarParametro(layout.Id, {p1, "DATA", "Data", "02/02/2026"});
    EXPECT_GT(p3, p1);
    // Valor reads one value, so the descending order makes it the parameter with the highest id.
    // The count of 2 below shows that the edit replaced the old row.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NOME_PARAMETRO from ROJ_EMAIL_PARAMETRO order by ID_PARAMETRO desc")).toString(),
              QStringLiteral("DATA"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_EMAIL_PARAMETRO")), 2);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.final.pdf"));
    GravarArquivoInteiro(arquivo, "%PDF-1.4");
    TCadastroLayoutEmail::AdicionarAnexo(layout.Id, arquivo);

    TCadastroLayoutEmail::Excluir(layout.Id);
    for (const char *tabela : {"ROJ_EMAIL_LAYOUT", "ROJ_EMAIL_PARAMETRO", "ROJ_EMAIL_ANEXO"})
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from %1").arg(QString::fromUtf8(tabela))), 0) << tabela;
    // The source is shared and may serve other layouts, so deleting a layout leaves it in place.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_ARQUIVO_EMAIL_SQL")), 1);
}

TEST_P(CadastroEmail, AnexosGuardamNomeEExtensao)
{
    const int fonte = Fonte();
    TLayoutEmail layout{0, QStringLiteral("Aviso"), QStringLiteral("Débitos"), fonte, {}, {}, {}};
    TCadastroLayoutEmail::Salvar(layout, opInserir);
    QTemporaryDir pasta;
    for (const char *nome : {"relatorio.final.pdf", "dados.xlsx"})
        GravarArquivoInteiro(pasta.filePath(QString::fromUtf8(nome)), "conteudo");
    TCadastroLayoutEmail::AdicionarAnexo(layout.Id, pasta.filePath(QStringLiteral("relatorio.final.pdf")));
    TCadastroLayoutEmail::AdicionarAnexo(layout.Id, pasta.filePath(QStringLiteral("dados.xlsx")));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DS_ANEXO, EXT_ANEXO, ANEXO from ROJ_EMAIL_ANEXO order by ID_ANEXO"));
    consulta.Executar();
    QStringList anexos;
    while (consulta.Proximo())
        anexos.append(consulta.Valor(0).toString().trimmed() + QLatin1Char('|') + consulta.Valor(1).toString().trimmed()
                      + QLatin1Char('|') + QString::fromUtf8(consulta.Valor(2).toByteArray()));
    // For the pdf the name is split at its last dot, so "relatorio.final" keeps its inner one. The
    // xlsx file keeps its whole name and has an empty extension.
    EXPECT_EQ(anexos, (QStringList{"relatorio.final|pdf|conteudo", "dados.xlsx||conteudo"}));

    // Each hostile file has to be refused with a message; the count of 2 afterwards shows that
    // none was stored.
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta.path(), TCadastroLayoutEmail::TamanhoMaximoAnexo)) {
        SCOPED_TRACE(hostil.Nome);
        EXPECT_FALSE(Recusa([&] { TCadastroLayoutEmail::AdicionarAnexo(layout.Id, hostil.Caminho); }).isEmpty());
    }
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_EMAIL_ANEXO")), 2);
}

// Two stations saving a new layout at once: the second waits for the
// first one's unit and draws the next number.
TEST_P(CadastroEmail, DuasEstacoesTiramDoisNumeros)
{
    const int fonte = Fonte();
    const TParametrosConexao parametros = Banco().Parametros();
    int outroNumero = 0;
    {
        // The outer unit stays open after Salvar, so layout 1 is written but not yet committed
        // while the other station asks for its number.
        TTransacao fora(AliasPadrao);
        TLayoutEmail layout{0, QStringLiteral("Um"), QStringLiteral("A"), fonte, {}, {}, {}};
        TCadastroLayoutEmail::Salvar(layout, opInserir);
        EXPECT_EQ(layout.Id, 1);
        std::thread outra([&] {
            const QString nome = QStringLiteral("kolt_teste_email_outra");
            // An exception leaving a std::thread ends the whole process, so it is caught here. A
            // failure still shows below, as a number other than 2 or a missing second row.
            try {
                // Qt allows a database connection to be used only in the thread that made it, so
                // the second station opens its own under another name.
                AbrirConexao(nome, parametros);
                TTransacao transacao(nome);
                outroNumero = ProximoNumeroTravado(nome, QStringLiteral("ROJ_EMAIL_LAYOUT"), QStringLiteral("ID_EMAIL"),
                                                   false, QString());
                ExecutarSQL(nome, QStringLiteral("insert into ROJ_EMAIL_LAYOUT (ID_EMAIL, NOME_EMAIL, ID_ARQUIVO, ASSUNTO) "
                                                 "values (:N, 'Dois', :F, 'B')"),
                            {{QStringLiteral("N"), outroNumero}, {QStringLiteral("F"), fonte}});
                transacao.Confirmar();
            } catch (const EKoltErro &) {
            }
            // The transaction has ended with the try block by now, so nothing still uses the
            // connection when it is removed.
            RemoverConexao(nome);
        });
        // Gives the other thread time to reach the locked draw while layout 1 is uncommitted.
        // Without the lock it could miss that row and draw 1 too.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        fora.Confirmar();
        // The thread writes outroNumero by reference, so it must be joined before the value is
        // read.
        outra.join();
    }
    EXPECT_EQ(outroNumero, 2);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ROJ_EMAIL_LAYOUT")), 2);
}

TEST(ValidacaoLayoutEmail, TagsQuebradasEDesconhecidas)
{
    EXPECT_TRUE(TValidacaoLayoutEmail::Balanceado(QStringLiteral("[[NOME]] <<DATA>>")));
    EXPECT_FALSE(TValidacaoLayoutEmail::Balanceado(QStringLiteral("[[NOME]] [[EMAIL")));
    // Matches do not overlap: in "[[[" the first two brackets are used up and the third cannot
    // start another, which gives 1 and not 2.
    EXPECT_EQ(TValidacaoLayoutEmail::Contar(QStringLiteral("[[[ ]]"), QStringLiteral("[[")), 1);

    const QStringList campos{QStringLiteral("NOME"), QStringLiteral("EMAIL")};
    const QStringList parametros{QStringLiteral("DATA")};
    // The field [[email]] is found although the list holds EMAIL, so case does not matter.
    EXPECT_TRUE(TValidacaoLayoutEmail::Validar(QStringLiteral("Olá [[NOME]], em <<DATA>>.\n[[email]]"), campos, parametros)
                    .isEmpty());
    // A line break inside a tag makes it "inválido" even though NOME and DATA exist, and the
    // message shows the name joined again. Whole tags with unknown names are reported as "não
    // existe".
    EXPECT_EQ(TValidacaoLayoutEmail::Validar(QStringLiteral("Olá [[NO\nME]] e <<DA\nTA>>, [[CPF]] <<HORA>>"), campos,
                                             parametros),
              (QStringList{"Campo [[NOME]] inválido.", "Parâmetro <<DATA>> inválido.", "Campo [[CPF]] não existe.",
                           "Parâmetro <<HORA>> não existe."}));
}

} // namespace

// Runs each TEST_P of the fixture once per server in the list; the plain TEST cases are not
// affected.
INSTANTIATE_TEST_SUITE_P(Servidores, CadastroEmail, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
