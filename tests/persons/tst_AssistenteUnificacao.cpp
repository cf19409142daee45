// The person unification wizard's rules, driven without a window, on both
// servers.

#include "PessoasTeste.h"

#include "AssistenteUnificacao.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DadosPessoa.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"

#include <QQueue>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

// The process dialog answering from a script (an empty one cancels).
class TProcessoUnificacao : public TJanelaProcessoTeste
{
public:
    // Queues one accepted answer, good for one confirmation, so a test calls it again before the
    // next one. The number and year come back as PROCESSO '77/2026', and the last text opens the
    // occurrence's HISTORICO.
    void Confirmar()
    {
        respostas.enqueue(Aceita(QStringLiteral("77"), QStringLiteral("2026"), QDateTime(QDate(2026, 12, 14), QTime(9, 0)),
                                 QStringLiteral("Cadastros em duplicidade")));
    }
};

// Persons named alike: two natural ones (1, 2), a legal (3), a special
// (4) and two migration persons (5, and 9 absorbed by an earlier
// unification); others to test the search patterns.
class AssistenteUnificacao : public TTestePessoas
{
protected:
    // Builds on the base rows: the update of state 98 and the addresses in municipality 9800001
    // need TTestePessoas::SetUp to have run first.
    void SetUp() override
    {
        TTestePessoas::SetUp();
        // A fatal assertion inside the base SetUp leaves only that function, so without this check
        // the inserts below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        Info.Competencia = QStringLiteral("2026");
        // The second argument is the kind stored in ID_TP_ENTIDADE: 2 natural, 1 legal, 3 special,
        // 0 migration. The document goes to the column of that kind, so E-7 ends up in
        // CD_ESPECIAL.
        Pessoa(1, 2, "MARIA DA SILVA", CpfA, "ANA DA SILVA");
        Pessoa(2, 2, "MARIA DA SILVA", CpfB);
        Pessoa(3, 1, "MARIA DA SILVA", CnpjA);
        Pessoa(4, 3, "MARIA DA SILVA", "E-7");
        Pessoa(5, 0, "MARIA DA SILVA");
        Pessoa(6, 0, "MARIA D'ÁVILA");
        // Tells a literal underscore from a wildcard: were "_" to match any character, a search
        // for "MARIA_" would find this name.
        Pessoa(8, 0, "MARIAX");
        Pessoa(9, 0, "MARIA DA SILVA");
        // Only person 1 has an RG, so an RG search that finds the whole group must have gone from
        // this row to the name and from the name to the others.
        Banco().Executar(QStringLiteral("update ROJ_PESSOA_FISICA set RG_NUMERO = '12.345-X' where ID_PESSOA_FISICA = 1"));
        // Person 9 has the same name as the first five but is already absorbed by 2, so its
        // appearance in any result would show that the search ignores this table.
        Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE_UNIFICACAO (ID_PESSOA_PRINCIPAL, ID_PESSOA_UNIFICADA)"
                                        " values (2, 9)"));
        // The base fixture gives the state only its UF; the name is needed for the Estado that the
        // principal's data must show.
        Banco().Executar(QStringLiteral("update ROJ_ESTADO set DS_ESTADO = 'ESTADO DE TESTE' where ID_ESTADO = 98"));
        Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO,"
                                        " BAIRRO, ID_MUNICIPIO) values (1, 1, 1, 'DAS FLORES', '10', 'CENTRO', 9800001)"));
        // A second address with PRINCIPAL = 0. The principal's data must show DAS FLORES, so a
        // query that left out the PRINCIPAL condition could pick this street or return two rows.
        Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO,"
                                        " BAIRRO, ID_MUNICIPIO) values (2, 1, 0, 'DE ENTREGA', '5', 'BAIRRO', 9800001)"));
    }

    // Writes a person and, for kinds 2 and 1, its detail row under the same id. For kind 0 the
    // document is not stored, and mae counts only for kind 2.
    void Pessoa(int id, int tipo, const char *nome, const QString &documento = QString(), const char *mae = "")
    {
        TConsulta pessoa(AliasPadrao);
        pessoa.Preparar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, ID_PESSOA_FISICA,"
                                       " ID_PESSOA_JURIDICA, CD_ESPECIAL) values (:ID, :TIPO, :NOME, :PF, :PJ, :CD)"));
        pessoa.Vincular(QStringLiteral("ID"), id);
        pessoa.Vincular(QStringLiteral("TIPO"), tipo);
        pessoa.Vincular(QStringLiteral("NOME"), QString::fromUtf8(nome));
        // A QVariant built from a QMetaType is a null that still carries its type, so the columns
        // of the other kinds are bound as typed nulls. Pessoa(3, 1, ...) binds PF null, PJ 3 and
        // CD null.
        pessoa.Vincular(QStringLiteral("PF"), tipo == 2 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int)));
        pessoa.Vincular(QStringLiteral("PJ"), tipo == 1 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int)));
        pessoa.Vincular(QStringLiteral("CD"), tipo == 3 ? QVariant(documento) : QVariant(QMetaType(QMetaType::QString)));
        if (tipo == 2) {
            TConsulta fisica(AliasPadrao);
            fisica.Preparar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, MAE) values (:ID, :CPF, :MAE)"));
            fisica.Vincular(QStringLiteral("ID"), id);
            fisica.Vincular(QStringLiteral("CPF"), documento);
            fisica.Vincular(QStringLiteral("MAE"), QString::fromUtf8(mae));
            fisica.Executar();
        } else if (tipo == 1) {
            TConsulta juridica(AliasPadrao);
            juridica.Preparar(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (:ID, :CNPJ)"));
            juridica.Vincular(QStringLiteral("ID"), id);
            juridica.Vincular(QStringLiteral("CNPJ"), documento);
            juridica.Executar();
        }
        // Runs last, so the detail row whose id goes into ID_PESSOA_FISICA or ID_PESSOA_JURIDICA
        // is already there.
        pessoa.Executar();
    }

    // Reads column 0, which holds the person's id in the wizard's lists, and keeps the row order.
    // Tests use it directly where the order matters and Ordenados where it does not.
    static QList<int> Ids(const TConjuntoDados &lista)
    {
        QList<int> ids;
        for (int linha = 0; linha < lista.Quantidade(); ++linha)
            ids.append(lista.data(lista.index(linha, 0), Qt::EditRole).toInt());
        return ids;
    }
    // The ids whatever the order (persons of one name and kind come in
    // any order).
    static QList<int> Ordenados(const TConjuntoDados &lista)
    {
        QList<int> ids = Ids(lista);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The marked kind of each selected person, by id.
    static QMap<int, int> Marcas(const TConjuntoDados &lista)
    {
        // The marks live in the kind column itself. The expected values follow one pattern: the
        // principal gets 100 plus its kind (2 becomes 102), an incompatible person the negative (2
        // becomes -2), and a compatible one keeps its kind.
        QMap<int, int> marcas;
        const int coluna = lista.IndiceCampo(QStringLiteral("ID_TP_ENTIDADE"));
        for (int linha = 0; linha < lista.Quantidade(); ++linha)
            marcas[lista.data(lista.index(linha, 0), Qt::EditRole).toInt()]
                = lista.data(lista.index(linha, coluna), Qt::EditRole).toInt();
        return marcas;
    }
    // Gives -1 when the id is not in the list. Adding, removing and searching shift the rows, so
    // tests look the row up again for each call instead of keeping it.
    static int LinhaDe(const TConjuntoDados &lista, int id) { return static_cast<int>(Ids(lista).indexOf(id)); }

    // Persons 1 to 5 selected, at step 2.
    void SelecionarCinco(TAssistenteUnificacao &assistente)
    {
        // Must start from step 1 with nothing selected. Six persons have this name, but 9 is
        // absorbed, so five are found and moved; the wizard is then at step 2 with no principal.
        assistente.Pesquisar(TAssistenteUnificacao::TCampoPesquisa::Nome, QStringLiteral("MARIA DA SILVA"));
        assistente.AdicionarTodos();
        assistente.AvancarPasso2();
    }
};

// Every field of the search finds the name first (bound; prefixes as
// escaped patterns) and then every person not yet absorbed whose trimmed
// name begins with it, whatever its kind.
TEST_P(AssistenteUnificacao, PesquisaPorCampo)
{
    using C = TAssistenteUnificacao::TCampoPesquisa;
    // In ascending order, because it is compared with the output of Ordenados.
    const QList<int> silvas{1, 2, 3, 4, 5};
    struct Caso {
        const char *nome;
        C campo;
        QString texto;
        QList<int> ids;
    };
    // The document cases show both stages: CpfB.left(4) is "1114", which fits only person 2, yet
    // the result is 1 to 5 because they share that person's name. "%" must not match person 1's
    // RG, and 99999999999, too large for a 32-bit integer, must find nobody instead of failing.
    const Caso casos[] = {
        {"nome", C::Nome, QStringLiteral("MARIA DA SILVA"), silvas},
        {"nome com aspas duplas", C::Nome, QStringLiteral("MARIA \"DA SILVA"), silvas},
        {"CPF exato", C::CPF, CpfA, silvas},
        {"CPF prefixo", C::CPF, CpfB.left(4), silvas},
        {"CNPJ exato", C::CNPJ, CnpjA, silvas},
        {"CNPJ prefixo", C::CNPJ, CnpjA.left(5), silvas},
        {"CNPJ com letras digitado em minúsculas", C::CNPJ, QStringLiteral("12abc34501de35"), {10}},
        {"CNPJ com letras prefixo", C::CNPJ, QStringLiteral("12aBc"), {10}},
        {"RG prefixo", C::RG, QStringLiteral("12.34"), silvas},
        {"código", C::CodigoPessoa, QStringLiteral("6"), {6}},
        {"apóstrofo", C::Nome, QStringLiteral("MARIA D'"), {6}},
        {"sublinhado é literal", C::Nome, QStringLiteral("MARIA_"), {}},
        {"porcentagem é literal", C::RG, QStringLiteral("%"), {}},
        {"CPF desconhecido", C::CPF, QStringLiteral("000"), {}},
        {"código desconhecido", C::CodigoPessoa, QStringLiteral("99999999999"), {}},
    };
    // Inserted before the loop for the two cases typed with small letters: "12abc34501de35" must
    // find the CNPJ stored in capitals. No other name begins with this one, so the result is {10}
    // alone.
    Pessoa(10, 1, "EMPRESA NOVA LTDA", QStringLiteral("12ABC34501DE35"));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Fresh dialogs and a fresh wizard for each case, so neither a selection nor a message
        // from one case can affect the next.
        TDialogosTeste dialogos;
        TAssistenteUnificacao assistente;
        // The return value says whether anybody was found; an empty result is not an error and
        // shows no message.
        EXPECT_EQ(assistente.Pesquisar(caso.campo, caso.texto), !caso.ids.isEmpty());
        EXPECT_EQ(Ordenados(assistente.Resultados()), caso.ids);
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
    }

    // Persons already selected are left out of later searches; the lists
    // and the ids move together.
    TDialogosTeste dialogos;
    TAssistenteUnificacao assistente;
    assistente.Pesquisar(C::Nome, QStringLiteral("MARIA DA"));
    assistente.Adicionar(LinhaDe(assistente.Resultados(), 2));
    // The first addition took person 2 out of the results, so the row of 4 is looked up only now.
    // The ids are then expected in the order of addition: 2, 4.
    assistente.Adicionar(LinhaDe(assistente.Resultados(), 4));
    EXPECT_EQ(assistente.IdsSelecionados(), QStringList({QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(Ordenados(assistente.Resultados()), QList<int>({1, 3, 5}));
    // A shorter text widens the search to persons 6 and 8, while 2 and 4 stay out because they are
    // still selected.
    assistente.Pesquisar(C::Nome, QStringLiteral("MARIA"));
    EXPECT_EQ(Ordenados(assistente.Resultados()), QList<int>({1, 3, 5, 6, 8}));
    assistente.Remover(LinhaDe(assistente.Selecionadas(), 2));
    EXPECT_EQ(assistente.IdsSelecionados(), QStringList({QStringLiteral("4")}));
    assistente.RemoverTodos();
    EXPECT_TRUE(assistente.IdsSelecionados().isEmpty());
    // With the selection empty, row 0 does not exist either; both calls must refuse with the same
    // text instead of reaching for a missing row.
    for (const auto &acao : std::initializer_list<std::function<void()>>{[&] { assistente.Remover(0); },
                                                                          [&] { assistente.RemoverTodos(); }})
        EXPECT_EQ(Recusa(acao), QStringLiteral("Não existem pessoas selecionadas para a unificação"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Step 1 lets through only what its field takes.
TEST(AssistenteUnificacaoCampos, CaracteresETamanhos)
{
    using C = TAssistenteUnificacao::TCampoPesquisa;
    EXPECT_TRUE(TAssistenteUnificacao::CaractereAceito(C::Nome, u'x'));
    EXPECT_TRUE(TAssistenteUnificacao::CaractereAceito(C::RG, u'-'));
    // The double quote is refused while typing in the text fields, though Pesquisar itself still
    // finds the name when the text holds one.
    EXPECT_FALSE(TAssistenteUnificacao::CaractereAceito(C::RG, u'"'));
    EXPECT_FALSE(TAssistenteUnificacao::CaractereAceito(C::Nome, u'"'));
    for (C campo : {C::CPF, C::CNPJ, C::CodigoPessoa}) {
        EXPECT_TRUE(TAssistenteUnificacao::CaractereAceito(campo, u'7'));
        // Backspace reaches this check as a character like the others, so the digit-only fields
        // must let it through or the user could not correct what was typed.
        EXPECT_TRUE(TAssistenteUnificacao::CaractereAceito(campo, u'\b'));
        EXPECT_FALSE(TAssistenteUnificacao::CaractereAceito(campo, u'.'));
    }
    // Letters only in a CNPJ, whose base may hold them.
    EXPECT_TRUE(TAssistenteUnificacao::CaractereAceito(C::CNPJ, u'A'));
    EXPECT_TRUE(TAssistenteUnificacao::CaractereAceito(C::CNPJ, u'z'));
    EXPECT_FALSE(TAssistenteUnificacao::CaractereAceito(C::CNPJ, u'/'));
    EXPECT_FALSE(TAssistenteUnificacao::CaractereAceito(C::CPF, u'A'));
    EXPECT_FALSE(TAssistenteUnificacao::CaractereAceito(C::CodigoPessoa, u'A'));
    EXPECT_EQ(TAssistenteUnificacao::TamanhoMaximo(C::Nome), 100);
    // A CPF has 11 characters and a CNPJ 14, both counted without punctuation, which these fields
    // refuse.
    EXPECT_EQ(TAssistenteUnificacao::TamanhoMaximo(C::CPF), 11);
    EXPECT_EQ(TAssistenteUnificacao::TamanhoMaximo(C::CNPJ), 14);
    EXPECT_EQ(TAssistenteUnificacao::TamanhoMaximo(C::RG), 0);
    // Takes the mark stored in ID_TP_ENTIDADE, following the coding that Marcas reads: 102 is a
    // natural principal, -2 an incompatible natural person and 0 a migration person.
    EXPECT_EQ(TAssistenteUnificacao::TextoSelecao(102), QStringLiteral("Cadastro Principal"));
    EXPECT_EQ(TAssistenteUnificacao::TextoSelecao(-2), QStringLiteral("Incompatível"));
    EXPECT_EQ(TAssistenteUnificacao::TextoSelecao(0), QStringLiteral("Migração"));
    // A null must be told apart from 0: converted straight to an integer it would become 0 and
    // show "Migração".
    EXPECT_EQ(TAssistenteUnificacao::TextoSelecao(QVariant()), QString());
}

// The administration module must be at 9.23 or later; a new database has
// no row for it.
TEST_P(AssistenteUnificacao, VersaoDoModuloAdministrativo)
{
    struct Caso {
        const char *versao;
        bool aceita;
    };
    // The parts must be compared as numbers, the major one first. "8.30" fails although 30 is
    // above 23, and "10.0" passes although as text it sorts before "9.23".
    for (const Caso caso : {Caso{nullptr, false}, Caso{"9.22", false}, Caso{"8.30", false}, Caso{"9.23", true},
                            Caso{"10.0", true}}) {
        SCOPED_TRACE(caso.versao ? caso.versao : "sem linha");
        // Clears the row left by the previous pass, so the nullptr case really runs without one
        // and the others have exactly one.
        Banco().Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'UVEZ'"));
        if (caso.versao)
            Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '%1')")
                                 .arg(QLatin1String(caso.versao)));
        const QString recusa = Recusa([] { TAssistenteUnificacao::VerificarVersaoAdministracao(); });
        // Recusa gives a null string when the call did not refuse, so a null here must go together
        // with an accepted version.
        EXPECT_EQ(recusa.isNull(), caso.aceita);
        if (!caso.aceita) {
            EXPECT_TRUE(recusa.startsWith(
                QStringLiteral("Para utilizar a funcionalidade de Unificação de Pessoas é necessário o módulo UVEZ estar"
                               " na versão 9.23.x.x. ou superior")));
        }
    }
}

// Step 2: a migration person cannot be principal; a principal turns the
// other natural and legal persons incompatible, special and migration
// persons stay compatible; a change of principal is asked; unticking
// clears every mark.
TEST_P(AssistenteUnificacao, MarcasDoPrincipal)
{
    TDialogosTeste dialogos;
    TAssistenteUnificacao assistente;
    SelecionarCinco(assistente);
    // A reference to the wizard's own list, so the checks below see each change without fetching
    // it again.
    TConjuntoDados &lista = assistente.Selecionadas();

    const QString migracao = QStringLiteral("Uma Pessoa do Tipo Migração não pode ser selecionada como Pessoa Principal");
    // The question and the marking are separate calls, and both must refuse a migration person, so
    // the rule holds even if a caller skips the question.
    EXPECT_EQ(Recusa([&] { assistente.MarcacaoTrocaPrincipal(LinhaDe(lista, 5)); }), migracao);
    EXPECT_EQ(Recusa([&] { assistente.MarcarPrincipal(LinhaDe(lista, 5)); }), migracao);
    EXPECT_FALSE(assistente.ExistePrincipal());

    // False because there is no principal yet and so nothing to replace; the window may mark
    // without asking.
    EXPECT_FALSE(assistente.MarcacaoTrocaPrincipal(LinhaDe(lista, 1)));
    assistente.MarcarPrincipal(LinhaDe(lista, 1));
    // Principal 1 becomes 102, the natural 2 becomes -2 and the legal 3 becomes -1, while the
    // special 4 and the migration 5 keep their kinds.
    EXPECT_EQ(Marcas(lista), (QMap<int, int>{{1, 102}, {2, -2}, {3, -1}, {4, 3}, {5, 0}}));
    EXPECT_TRUE(assistente.ExistePrincipal());
    // Marking also gathers the principal's data from several tables; the street must be that of
    // the address with PRINCIPAL = 1.
    const TCadastroPrincipal &principal = assistente.Principal();
    EXPECT_EQ(principal.IDPessoa, 1);
    EXPECT_EQ(principal.NomeRazao, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(principal.Documento, CpfA);
    EXPECT_EQ(principal.Mae, QStringLiteral("ANA DA SILVA"));
    EXPECT_EQ(principal.Logradouro, QStringLiteral("DAS FLORES"));
    EXPECT_EQ(principal.Municipio, QStringLiteral("VILA SÃO TESTE"));
    EXPECT_EQ(principal.Estado, QStringLiteral("ESTADO DE TESTE"));
    EXPECT_EQ(principal.UF, QStringLiteral("ZZ"));

    // A natural person added now is incompatible, a special one is not.
    Pessoa(10, 2, "OUTRA PESSOA", QStringLiteral("98765432100"));
    Pessoa(11, 3, "OUTRO CODIGO", QStringLiteral("E-11"));
    TDadosPessoa fisica;
    fisica.IDPessoa = 10;
    fisica.Nome = QStringLiteral("OUTRA PESSOA");
    fisica.TipoPessoa = 2;
    fisica.CPF = QStringLiteral("98765432100");
    TDadosPessoa especial;
    especial.IDPessoa = 11;
    especial.Nome = QStringLiteral("OUTRO CODIGO");
    especial.TipoPessoa = 3;
    especial.CDEspecial = QStringLiteral("E-11");
    // Persons added at step 2 get their mark at once under the current principal: 10 becomes -2
    // and 11 keeps 3, which gives seven selected ids.
    EXPECT_TRUE(assistente.AdicionarPessoa(fisica));
    EXPECT_TRUE(assistente.AdicionarPessoa(especial));
    EXPECT_EQ(Recusa([&] { assistente.AdicionarPessoa(especial); }),
              QStringLiteral("Pessoa já Adicionada a Lista para Unificação"));
    EXPECT_FALSE(assistente.AdicionarPessoa(TDadosPessoa()));   // the picker was closed
    EXPECT_EQ(Marcas(lista).value(10), -2);
    EXPECT_EQ(Marcas(lista).value(11), 3);
    EXPECT_EQ(assistente.IdsSelecionados().size(), 7);
    const int linhaEspecial = LinhaDe(lista, 11);
    // Column 2 shows the document of the person's kind, here the special code, and column 3 the
    // description of the kind.
    EXPECT_EQ(lista.data(lista.index(linhaEspecial, 2), Qt::EditRole).toString(), QStringLiteral("E-11"));
    EXPECT_EQ(lista.data(lista.index(linhaEspecial, 3), Qt::EditRole).toString(),
              QStringLiteral("Identificação Especial (Sem CPF/CNPJ)"));

    // The principal cannot be removed; another person can (the window asks
    // first, naming it).
    for (const auto &acao : std::initializer_list<std::function<void()>>{
             [&] { assistente.PessoaARemover(LinhaDe(lista, 1)); }, [&] { assistente.RemoverPessoa(LinhaDe(lista, 1)); }})
        EXPECT_TRUE(Recusa(acao).startsWith(QStringLiteral("A Pessoa Selecionada como Principal não pode ser Removida")));
    // Neither refusal may have taken the principal out of the list.
    EXPECT_TRUE(Ids(lista).contains(1));
    EXPECT_EQ(assistente.PessoaARemover(LinhaDe(lista, 10)), QStringLiteral("OUTRA PESSOA"));
    // Quantidade() is one past the last row; a row that does not exist gives a null name rather
    // than a refusal.
    EXPECT_TRUE(assistente.PessoaARemover(lista.Quantidade()).isNull());
    assistente.RemoverPessoa(LinhaDe(lista, 10));
    // The person must leave both the list and the ids. If the id stayed behind, later searches
    // would keep hiding a person nobody has selected.
    EXPECT_FALSE(Ids(lista).contains(10));
    EXPECT_FALSE(assistente.IdsSelecionados().contains(QStringLiteral("10")));

    // Another principal: the window asks first; unticking asks nothing.
    EXPECT_TRUE(assistente.MarcacaoTrocaPrincipal(LinhaDe(lista, 4)));
    // Ticking the current principal again means unticking it, so no change of principal has to be
    // confirmed.
    EXPECT_FALSE(assistente.MarcacaoTrocaPrincipal(LinhaDe(lista, 1)));
    // The question alone must not touch the marks; only MarcarPrincipal does.
    EXPECT_EQ(Marcas(lista).value(1), 102);
    assistente.MarcarPrincipal(LinhaDe(lista, 4));
    // Marks are worked out again from the plain kinds: 1 goes from 102 back to 2 and then to -2,
    // and 4 becomes 103. With a special principal, natural and legal persons are still
    // incompatible, while the other special person stays compatible.
    EXPECT_EQ(Marcas(lista), (QMap<int, int>{{1, -2}, {2, -2}, {3, -1}, {4, 103}, {5, 0}, {11, 3}}));
    EXPECT_EQ(assistente.Principal().IDPessoa, 4);
    // Person 4 has no address, so the street of the former principal must not linger in the data.
    EXPECT_TRUE(assistente.Principal().Logradouro.isEmpty());

    // Unticking the principal clears every mark and the box.
    assistente.MarcarPrincipal(LinhaDe(lista, 4));
    EXPECT_EQ(Marcas(lista), (QMap<int, int>{{1, 2}, {2, 2}, {3, 1}, {4, 3}, {5, 0}, {11, 3}}));
    EXPECT_FALSE(assistente.ExistePrincipal());
    // An IDPessoa of 0 stands for no principal.
    EXPECT_EQ(assistente.Principal().IDPessoa, 0);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // The wizard itself asked nothing throughout; it only reports whether a question is due, and
    // the window puts it.
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
}

// The steps and their refusals: only compatible persons reach step 3; back
// from step 3 keeps the principal, back to step 1 and forward clears it.
TEST_P(AssistenteUnificacao, PassosERecusas)
{
    using P = TAssistenteUnificacao::TPasso;
    TDialogosTeste dialogos;
    TAssistenteUnificacao assistente;
    EXPECT_EQ(Recusa([&] { assistente.AvancarPasso2(); }), QStringLiteral("Selecione ao menos uma pessoa para avançar"));
    EXPECT_EQ(assistente.Passo(), P::Selecao);

    // One person (the window asks whether to go on with one).
    assistente.Pesquisar(TAssistenteUnificacao::TCampoPesquisa::CPF, CpfB);
    // The CPF leads to all five persons of that name, so the row is picked by id to select person
    // 2 alone.
    assistente.Adicionar(LinhaDe(assistente.Resultados(), 2));
    assistente.AvancarPasso2();
    EXPECT_EQ(assistente.Passo(), P::Principal);

    // Each refusal under its own title.
    QStringList recusas, titulos;
    // Gathers the title as well as the message. A call that does not refuse adds no title, so the
    // comparison of the titles also catches a refusal that never came; other exceptions pass
    // through and fail the test.
    const auto RecusaTitulada = [&titulos](const std::function<void()> &acao) {
        try {
            acao();
        } catch (const ERecusa &recusa) {
            titulos << recusa.Titulo();
            return recusa.Mensagem();
        }
        return QString();
    };
    recusas << RecusaTitulada([&] { assistente.AvancarPasso3(); });
    // Row 0 is the only person selected, so the next refusal concerns the number of persons and no
    // longer the missing principal.
    assistente.MarcarPrincipal(0);
    recusas << RecusaTitulada([&] { assistente.AvancarPasso3(); });
    // A natural principal and a legal person: nobody compatible.
    TDadosPessoa juridica;
    juridica.IDPessoa = 3;
    juridica.Nome = QStringLiteral("MARIA DA SILVA");
    juridica.TipoPessoa = 1;
    juridica.CNPJ = CnpjA;
    // The legal person brings the count to two, which gets past the second refusal and leaves
    // compatibility as the only obstacle.
    ASSERT_TRUE(assistente.AdicionarPessoa(juridica));
    recusas << RecusaTitulada([&] { assistente.AvancarPasso3(); });
    ASSERT_EQ(recusas.size(), 3);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Cadastro Principal"), QStringLiteral("Número de Cadastros Inválido"),
                                    QStringLiteral("Pessoas Incompatíveis")}));
    EXPECT_EQ(recusas[0], QStringLiteral("Selecione um Cadastro como Principal para prosseguir no processo de Unificação"));
    EXPECT_EQ(recusas[1],
              QStringLiteral("Para Prosseguir no Processo de Unficação é necessário ao menos 2 cadastro selecionados"));
    EXPECT_TRUE(recusas[2].startsWith(
        QStringLiteral("Não existem pessoas Selecionadas Compatíveis(Tipo Entidade = Migração ou Código Especial)")));
    EXPECT_EQ(assistente.Passo(), P::Principal);

    // Back to step 1 with everyone, forward again: the principal is gone.
    assistente.VoltarPasso1();
    // Persons 2 and 3 are still selected, so the search offers only 1, 4 and 5, and adding them
    // all gives five.
    assistente.Pesquisar(TAssistenteUnificacao::TCampoPesquisa::Nome, QStringLiteral("MARIA DA SILVA"));
    assistente.AdicionarTodos();
    EXPECT_EQ(assistente.IdsSelecionados().size(), 5);
    assistente.AvancarPasso2();
    EXPECT_FALSE(assistente.ExistePrincipal());
    // The legal person is back from -1 to its plain kind.
    EXPECT_EQ(Marcas(assistente.Selecionadas()).value(3), 1);

    assistente.MarcarPrincipal(LinhaDe(assistente.Selecionadas(), 1));
    assistente.AvancarPasso3();
    EXPECT_EQ(assistente.Passo(), P::Confirmacao);
    // Step 3 lists neither the principal nor the incompatible 2 and 3, only those to be absorbed.
    EXPECT_EQ(Ids(assistente.Unificacao()), QList<int>({4, 5}));
    EXPECT_EQ(assistente.Removidas().Quantidade(), 0);

    // Moves between step 3's lists.
    assistente.RemoverUnificacao(LinhaDe(assistente.Unificacao(), 4));
    EXPECT_EQ(Ids(assistente.Removidas()), QList<int>({4}));
    // Moves the rest behind what is already there: 4 was removed first, then 5 follows.
    assistente.RemoverUnificacaoTodos();
    EXPECT_EQ(Ids(assistente.Removidas()), QList<int>({4, 5}));
    recusas.clear();
    // All three run while the list to unify is empty. The check and the confirmation refuse for
    // lack of persons, the removal for lack of a row.
    recusas << Recusa([&] { assistente.VerificarUnificacao(); }) << Recusa([&] { assistente.ConfirmarUnificacao(); })
            << Recusa([&] { assistente.RemoverUnificacao(0); });
    assistente.AdicionarUnificacaoTodos();
    EXPECT_EQ(Ids(assistente.Unificacao()), QList<int>({4, 5}));
    // Everyone has just been moved back, so the removed list is empty and row 0 does not exist
    // there.
    recusas << Recusa([&] { assistente.AdicionarUnificacao(0); });
    EXPECT_EQ(recusas, QStringList({QStringLiteral("Selecione ao menos uma pessoa para a Unificação"),
                                    QStringLiteral("Selecione ao menos uma pessoa para a Unificação"),
                                    QStringLiteral("Não existe registro para ser tramitado"),
                                    QStringLiteral("Não existe registro para ser tramitado")}));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(dialogos.perguntas.isEmpty());

    // Back to step 2: the principal and its marks stay.
    assistente.VoltarPasso2();
    EXPECT_EQ(assistente.Passo(), P::Principal);
    EXPECT_EQ(Marcas(assistente.Selecionadas()), (QMap<int, int>{{1, 102}, {2, -2}, {3, -1}, {4, 3}, {5, 0}}));
    EXPECT_EQ(assistente.Principal().IDPessoa, 1);
    assistente.AvancarPasso3();
    // Entering step 3 again must build the list anew, not add 4 and 5 a second time.
    EXPECT_EQ(Ids(assistente.Unificacao()), QList<int>({4, 5}));
}

// A principal chosen again, back at step 2, among the persons step 3
// listed to absorb: the confirmation refuses it before asking anything or
// recording the occurrence, and nobody is marked absorbed.
TEST_P(AssistenteUnificacao, PrincipalEntreAsAbsorvidas)
{
    TDialogosTeste dialogos;
    TProcessoUnificacao processo;
    TAssistenteUnificacao assistente;
    SelecionarCinco(assistente);
    assistente.MarcarPrincipal(LinhaDe(assistente.Selecionadas(), 1));
    assistente.AvancarPasso3();
    ASSERT_EQ(Ids(assistente.Unificacao()), QList<int>({4, 5}));
    assistente.VoltarPasso2();
    // Changing the principal at step 2 does not rebuild step 3's list, which still holds 4 and 5.
    // Confirming now would have person 4 absorb itself.
    assistente.MarcarPrincipal(LinhaDe(assistente.Selecionadas(), 4));   // change the principal
    ASSERT_EQ(assistente.Principal().IDPessoa, 4);
    // The fixture already has one absorption (9 by 2), so the count is compared with this value
    // and not with zero.
    const int unificadas = Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE_UNIFICACAO"));

    // Answers are queued so that a confirmation that missed the refusal would go through. With
    // empty queues it would end as cancelled, and the untouched tables would prove nothing.
    dialogos.respostas.enqueue(true);
    processo.Confirmar();
    const QString recusa = QStringLiteral("A Pessoa Principal (Código 4) não pode estar entre as Pessoas "
                                          "Selecionadas para a Unificação com o Cadastro Principal");
    // Refused before the window asks, and again by the confirmation itself.
    EXPECT_EQ(Recusa([&] { assistente.VerificarUnificacao(); }), recusa);
    EXPECT_EQ(Recusa([&] { assistente.ConfirmarUnificacao(); }), recusa);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_TRUE(processo.pedidos.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE_UNIFICACAO")), unificadas);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE where ATIVO = 3")), 0);
    EXPECT_EQ(Ids(assistente.Unificacao()), QList<int>({4, 5}));
}

// The confirmation: a cancelled process or a failed unification change
// nothing and keep the lists; a unification that goes through records the
// occurrence (system code 260, origin "WUXE", the principal as origin)
// and starts over at step 1.
TEST_P(AssistenteUnificacao, ConfirmacaoDaUnificacao)
{
    TDialogosTeste dialogos;
    TProcessoUnificacao processo;
    TAssistenteUnificacao assistente;
    SelecionarCinco(assistente);
    assistente.MarcarPrincipal(LinhaDe(assistente.Selecionadas(), 1));
    assistente.AvancarPasso3();
    const auto ocorrencias = [this] { return Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS")); };

    const QString cancelado = QStringLiteral("Processo Cancelado pelo Usuário");
    // The check returns the persons to be absorbed, here 4 and 5.
    EXPECT_EQ(assistente.VerificarUnificacao().size(), 2);

    // The process dialog cancelled.
    EXPECT_EQ(Recusa([&] { assistente.ConfirmarUnificacao(); }), cancelado);
    // Must be an ASSERT, because the next lines read element 0.
    ASSERT_EQ(processo.pedidos.size(), 1);
    EXPECT_TRUE(processo.pedidos[0].Obrigatorio);
    EXPECT_EQ(processo.pedidos[0].Assunto, 260);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(ocorrencias(), 0);

    // The engine fails (a module table refuses the principal): rolled back,
    // the occurrence gone, the lists as they were.
    Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D011) values (1, 'IPTU', 5)"));
    // Makes the unification fail midway: the row below has DEVEDOR 4, which the constraint allows,
    // but handing it over to principal 1 breaks it. The KOLT_LDIVIDA row, owned by 5, shows
    // whether the other changes were undone.
    Banco().Executar(QStringLiteral("alter table DAV_CARNES add constraint CK_DAV_CARNES_UNIF check (DEVEDOR <> 1)"));
    Banco().Executar(QStringLiteral("insert into DAV_CARNES (REFERENCIAL, DEVEDOR) values (1, 4)"));
    // The process has no protocol entry: asked whether to go on.
    dialogos.respostas.enqueue(true);
    processo.Confirmar();
    // A failure gives the caller the same text as a cancellation; only the filled LogErros tells
    // them apart.
    EXPECT_EQ(Recusa([&] { assistente.ConfirmarUnificacao(); }), cancelado);
    EXPECT_EQ(dialogos.perguntas.last(), QStringLiteral("Esta Ocorrência não possui registro no Protocolo, Prosseguir?"));
    EXPECT_TRUE(dialogos.textosVisualizados.isEmpty());
    EXPECT_FALSE(assistente.LogErros().isEmpty());
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(ocorrencias(), 0);
    // Still 5: had the transaction not been rolled back, the debt could already belong to
    // principal 1.
    EXPECT_EQ(Contar(QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = 1")), 5);
    EXPECT_EQ(assistente.Passo(), TAssistenteUnificacao::TPasso::Confirmacao);
    EXPECT_EQ(Ids(assistente.Unificacao()), QList<int>({4, 5}));
    EXPECT_EQ(assistente.IdsSelecionados().size(), 5);
    EXPECT_EQ(assistente.Principal().IDPessoa, 1);
    // The failure must also close its transaction, or later work on this connection would join it.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));

    // Unified.
    Banco().Executar(QStringLiteral("alter table DAV_CARNES drop constraint CK_DAV_CARNES_UNIF"));
    dialogos.mensagens.clear();
    // The failed attempt used up both answers, so a new attempt needs the protocol question and
    // the process dialog answered again.
    dialogos.respostas.enqueue(true);
    processo.Confirmar();
    // Called without Recusa, so a refusal here would escape and fail the test.
    assistente.ConfirmarUnificacao();
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // The log must not carry over the errors of the failed attempt.
    EXPECT_TRUE(assistente.LogErros().isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = 1")), 1);
    // PROCESSO joins the number and year from the dialog, and REF_ORIGEM holds the principal's id.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_OCORRENCIAS where TIPO = 'WUXE' and MOTIVO = 260"
                                    " and REF_ORIGEM = 1 and PROCESSO = '77/2026'")),
              1);
    const QString historico =
        Banco().Valor(QStringLiteral("select HISTORICO from UVE_OCORRENCIAS where TIPO = 'WUXE'")).toString();
    // The reason typed in the dialog comes first, then the list of absorbed persons, with CRLF
    // line ends.
    EXPECT_TRUE(historico.startsWith(QStringLiteral("Cadastros em duplicidade\r\nPessoas Unificadas: \r\n")))
        << historico.toStdString();
    EXPECT_TRUE(historico.contains(QStringLiteral("Código da Pessoa: '5' Nome / Razão Social: 'MARIA DA SILVA'")));
    const int referencial =
        Contar(QStringLiteral("select REFERENCIAL from UVE_OCORRENCIAS where TIPO = 'WUXE'"));
    // Two rows, one each for 4 and 5, tied to the occurrence just recorded; the fixture's row (2,
    // 9) has another principal and is not counted.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE_UNIFICACAO where ID_PESSOA_PRINCIPAL = 1"
                                    " and ID_PESSOA_UNIFICADA in (4, 5) and ID_OCORRENCIA = %1")
                         .arg(referencial)),
              2);
    EXPECT_EQ(assistente.Passo(), TAssistenteUnificacao::TPasso::Selecao);
    for (TConjuntoDados *lista : {&assistente.Resultados(), &assistente.Selecionadas(), &assistente.Unificacao(),
                                  &assistente.Removidas()})
        EXPECT_EQ(lista->Quantidade(), 0);
    EXPECT_TRUE(assistente.IdsSelecionados().isEmpty());
    EXPECT_EQ(assistente.Principal().IDPessoa, 0);

    // The absorbed persons are no longer offered.
    dialogos.mensagens.clear();
    assistente.Pesquisar(TAssistenteUnificacao::TCampoPesquisa::Nome, QStringLiteral("MARIA DA SILVA"));
    // Persons 2 and 3 were selected but incompatible, so they were not absorbed and can still be
    // found.
    EXPECT_EQ(Ordenados(assistente.Resultados()), QList<int>({1, 2, 3}));
}

} // namespace

// Runs the TEST_P cases once for each server that ServidoresDeTeste returns, with
// NomeServidorTeste naming the runs. The plain TEST of the fields needs no database and runs once.
INSTANTIATE_TEST_SUITE_P(Servidores, AssistenteUnificacao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
