/*
 * Keeps the register of debt books in KOLT_LIVROS: it numbers and stores books, deletes them,
 * links them to modules, spreads their debts over pages and gathers what their printout needs. The
 * public functions that change a book's own row open a transaction, lock before they read what
 * they decide on, and reach Confirmar only after the last write. Bad input or a state that forbids
 * the step ends in ERecusa, thrown before that confirmation. A book's status steers the later
 * steps: its pages are numbered while it is "A", and it is printed once it is "F", from the last
 * page the numbering stored.
 */
#include "LivrosDivida.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "LivroDivida.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "TravaNomeada.h"

#include <QVariant>

namespace {

const QString livros_Atencao = QStringLiteral("Atenção");
// The key under which saving and deleting a book are both audited.
const QString livros_Chave = QStringLiteral("KOLT_GERE_LIVRO");

// Reads only Referencial, Livro and Ano, so a book with just these three filled in will do, as
// ExcluirLivro relies on. Key 12, book 3 of 2024 gives "Inseriu o registro n° 12 |  Livro: 3 |
// Ano: 2024 (Livros)".
QString livros_LinhaAuditoria(const QString &verbo, const TLivroDivida &livro)
{
    return verbo + QStringLiteral(" o registro n° ") + QString::number(livro.Referencial) + QStringLiteral(" | ")
           + QStringLiteral(" Livro: ") + QString::number(livro.Livro) + QStringLiteral(" | Ano: ")
           + QString::number(livro.Ano) + QStringLiteral(" (Livros)");
}

// The match is exact, with no trimming or change of case. The campo text carries its own article
// because it completes the sentence "Escolha %1.".
void livros_ConferirCodigo(const QString &codigo, const QStringList &validos, const QString &campo)
{
    if (!validos.contains(codigo))
        throw ERecusa(livros_Atencao, QStringLiteral("Escolha %1.").arg(campo));
}

// Needs no database, so GravarLivro runs it before opening the transaction. The first failing
// field decides the message.
void livros_Conferir(const TLivroDivida &livro)
{
    // Trimming serves the test only: a description with spaces around it is stored as given.
    if (livro.Descricao.trimmed().isEmpty())
        throw ERecusa(livros_Atencao, QStringLiteral("Defina a descrição."));
    // Years 1 to 9999 pass. An edit must pass this too, although livros_Alterar then puts the
    // stored year in its place.
    if (livro.Ano < 1 || livro.Ano > 9999)
        throw ERecusa(livros_Atencao, QStringLiteral("Defina o ano do livro."));
    livros_ConferirCodigo(livro.Status, StatusLivro, QStringLiteral("a situação do livro"));
    livros_ConferirCodigo(livro.TipoLivro, TiposLivro, QStringLiteral("o tipo do livro"));
    livros_ConferirCodigo(livro.Composicao, ComposicoesLivro, QStringLiteral("a composição do livro"));
    // Only a positive key is asked for here; whether the model has usable settings comes out
    // later, in RenumerarLivro and PrepararImpressaoLivro.
    if (livro.Modelo <= 0)
        throw ERecusa(livros_Atencao, QStringLiteral("Defina o modelo do livro."));
}

// A new book: the number of its year under the year's lock, refused when
// taken (the next free one is proposed), then the next key.
void livros_Inserir(TLivroDivida &livro)
{
    // The lock must come before the number is worked out and the duplicate test is made; otherwise
    // two inserts for the same year could settle on the same number.
    TravarNome(AliasPadrao, NomeTravaAnoLivro(livro.Ano));
    const int proximo = ProximoNumeroLivroTravado(livro.Ano);
    // Zero or a negative number means the caller leaves the choice to the register.
    if (livro.Livro <= 0) {
        livro.Livro = proximo;
    } else if (ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select count(*) from KOLT_LIVROS where ANO = :ANO and LIVRO = :LIVRO"),
                             {{QStringLiteral("ANO"), livro.Ano}, {QStringLiteral("LIVRO"), livro.Livro}})
                   .toInt()
               > 0) {
        // The book is held by reference, so the proposed number reaches the caller even though the
        // insert is refused.
        livro.Livro = proximo;
        throw ERecusa(livros_Atencao, QStringLiteral("Já existe o livro para o ano selecionado"));
    }
    // The key goes into the caller's book as well, where the audit line and GravarLivro's return
    // value take it from.
    livro.Referencial = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_LIVROS"),
                                                  QStringLiteral("REFERENCIAL"), QString());
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, DESCRICAO,\n"
                               "  TIPO_LIVRO, COMPOSICAO)\n"
                               "values (:REFERENCIAL, :LIVRO, :ANO, :STATUS, :MODELO, :DESCRICAO, :TIPO, :COMPOSICAO)"),
                {{QStringLiteral("REFERENCIAL"), livro.Referencial},
                 {QStringLiteral("LIVRO"), livro.Livro},
                 {QStringLiteral("ANO"), livro.Ano},
                 {QStringLiteral("STATUS"), livro.Status},
                 {QStringLiteral("MODELO"), livro.Modelo},
                 {QStringLiteral("DESCRICAO"), livro.Descricao},
                 {QStringLiteral("TIPO"), livro.TipoLivro},
                 {QStringLiteral("COMPOSICAO"), livro.Composicao}});
}

// An edit keeps the book's number and year as stored.
void livros_Alterar(TLivroDivida &livro)
{
    // The row lock also yields the stored number and year, and an empty result tells that the book
    // was deleted in the meantime.
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LIVROS"), {QStringLiteral("LIVRO"), QStringLiteral("ANO")},
                                   {{QStringLiteral("REFERENCIAL"), livro.Referencial}});
    if (!linha)
        throw ERecusa(livros_Atencao, QStringLiteral("O livro não existe mais."));
    // Overwrites whatever the caller had in these fields, so that the audit line and the caller's
    // copy agree with the table, which the update below leaves unchanged in both columns.
    livro.Livro = linha->at(0).toInt();
    livro.Ano = linha->at(1).toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LIVROS set STATUS = :STATUS, MODLIVRO = :MODELO, DESCRICAO = :DESCRICAO,\n"
                               "  TIPO_LIVRO = :TIPO, COMPOSICAO = :COMPOSICAO\n"
                               "where REFERENCIAL = :REFERENCIAL"),
                {{QStringLiteral("STATUS"), livro.Status},
                 {QStringLiteral("MODELO"), livro.Modelo},
                 {QStringLiteral("DESCRICAO"), livro.Descricao},
                 {QStringLiteral("TIPO"), livro.TipoLivro},
                 {QStringLiteral("COMPOSICAO"), livro.Composicao},
                 {QStringLiteral("REFERENCIAL"), livro.Referencial}});
}

// The book's row, locked; refused when it is gone.
QVariantList livros_Travar(int referencial, const QStringList &colunas)
{
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LIVROS"), colunas,
                                   {{QStringLiteral("REFERENCIAL"), referencial}});
    if (!linha)
        throw ERecusa(livros_Atencao, QStringLiteral("O livro não existe mais."));
    // The values stand in the order of colunas, and callers read them by position.
    return *linha;
}

// Debts of the book, in ascending D000, numbered from 1: each one's page
// is the first page plus its number, less one, div the records a page.
const QString livros_SQLRenumera = QStringLiteral(
    "merge into KOLT_LDIVIDA D\n"
    "using (select D000, row_number() over (order by D000) as ORDEM from KOLT_LDIVIDA where D002 = :LIVRO) S\n"
    "on D.D000 = S.D000\n"
    "when matched then update set D005 = cast(:FOLHA as integer) + (S.ORDEM - 1) / cast(:POR_PAGINA as integer)");

} // namespace

// One above the highest number of the year, so gaps lower down are not filled: books 1, 2 and 7
// give 8. A year without books has a null maximum, which reads as 0 and gives 1. No lock is taken,
// so the number is a proposal that another insert may use first.
int NumeroLivroProposto(int ano)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(LIVRO) from KOLT_LIVROS where ANO = :ANO"),
                         {{QStringLiteral("ANO"), ano}})
               .toInt()
           + 1;
}

// Any operacao other than opInserir is handled as an edit. The book is changed in place: an insert
// fills in its key and, if needed, its number, while an edit restores the stored number and year.
int GravarLivro(TLivroDivida &livro, TOperacao operacao)
{
    livros_Conferir(livro);
    TTransacao transacao(AliasPadrao);
    if (operacao == opInserir)
        livros_Inserir(livro);
    else
        livros_Alterar(livro);
    // Has to follow the insert or edit, since the key, number and year in the line are settled
    // only there.
    AuditarAcessoNoPrograma(livros_Chave, livros_LinhaAuditoria(operacao == opInserir ? QStringLiteral("Inseriu")
                                                                                      : QStringLiteral("Alterou"),
                                                                livro));
    transacao.Confirmar();
    return livro.Referencial;
}

void ExcluirLivro(int referencial)
{
    TTransacao transacao(AliasPadrao);
    // Locks the book before its debts are counted, and reads the number and year while the row
    // still exists, for the audit line written after the delete.
    const QVariantList linha = livros_Travar(referencial, {QStringLiteral("LIVRO"), QStringLiteral("ANO")});
    // A debt may refer to the book through D002 or D026, and either one blocks the delete. Both
    // are compared with the book's key, not with its number within the year.
    const int dividas = ValorUnicoSQL(AliasPadrao,
                                      QStringLiteral("select count(*) from KOLT_LDIVIDA where D002 = :LIVRO or D026 = :LIVRO"),
                                      {{QStringLiteral("LIVRO"), referencial}})
                            .toInt();
    if (dividas > 0)
        throw ERecusa(livros_Atencao,
                      QStringLiteral("Não será permitido excluir esse livro pois existem dívidas inscritas nele."));
    // The module links go with the book; left behind, they would name a book that no longer
    // exists.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LIVROS_USO where ID_LIVRO = :LIVRO"),
                {{QStringLiteral("LIVRO"), referencial}});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LIVROS where REFERENCIAL = :LIVRO"),
                {{QStringLiteral("LIVRO"), referencial}});
    TLivroDivida livro;
    livro.Referencial = referencial;
    livro.Livro = linha.at(0).toInt();
    livro.Ano = linha.at(1).toInt();
    AuditarAcessoNoPrograma(livros_Chave, livros_LinhaAuditoria(QStringLiteral("Excluiu"), livro));
    transacao.Confirmar();
}

// The names are trimmed so that they compare equal to the entries of ModulosDeLivro, by which the
// two functions below match them.
QStringList ModulosDoLivro(int livro)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select MODULO from KOLT_LIVROS_USO where ID_LIVRO = :LIVRO order by MODULO"));
    consulta.Vincular(QStringLiteral("LIVRO"), livro);
    consulta.Executar();
    QStringList modulos;
    while (consulta.Proximo())
        modulos << consulta.Valor(0).toString().trimmed();
    return modulos;
}

// The result follows the order of ModulosDeLivro, not the alphabetical order of the links.
QStringList ModulosLivresDoLivro(int livro)
{
    const QStringList ligados = ModulosDoLivro(livro);
    QStringList livres;
    for (const QString &modulo : ModulosDeLivro)
        if (!ligados.contains(modulo))
            livres << modulo;
    return livres;
}

void IncluirModuloLivro(int livro, const QString &modulo)
{
    if (modulo.trimmed().isEmpty())
        throw ERecusa(livros_Atencao, QStringLiteral("Selecione um módulo para inserir."));
    // An exact comparison, so a module name with spaces around it is refused.
    if (!ModulosDeLivro.contains(modulo))
        throw ERecusa(livros_Atencao, QStringLiteral("Módulo inválido para o livro."));
    TTransacao transacao(AliasPadrao);
    // Refuses a book that is gone and holds its row until the end, so two calls for the same book
    // cannot both find the module missing and insert it twice.
    livros_Travar(livro, {QStringLiteral("REFERENCIAL")});
    if (ModulosDoLivro(livro).contains(modulo))
        throw ERecusa(livros_Atencao, QStringLiteral("Módulo já cadastrado para esse livro."));
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (:LIVRO, :MODULO)"),
                {{QStringLiteral("LIVRO"), livro}, {QStringLiteral("MODULO"), modulo}});
    transacao.Confirmar();
}

void ExcluirModuloLivro(int livro, const QString &modulo)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_LIVROS_USO where ID_LIVRO = :LIVRO and MODULO = :MODULO"),
                {{QStringLiteral("LIVRO"), livro}, {QStringLiteral("MODULO"), modulo}});
}

// Read-only: takes no lock and opens no transaction. The result is what TRelLivroDivida is built
// from.
TImpressaoLivro PrepararImpressaoLivro(int referencial)
{
    // The left join keeps the book's row when its model is missing; the layout then reads as 0 and
    // is refused below with the message about the layout, not the one about a missing book.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select L.LIVRO, L.ANO, L.DESCRICAO, L.STATUS, L.ULTIMA_PAGINA, M.LAYOUT_FIXO, M.VALOR_ATUALIZADO\n"
        "from KOLT_LIVROS L\n"
        "left join KOLT_MODELO_LIVROS M on M.REFERENCIAL = L.MODLIVRO\n"
        "where L.REFERENCIAL = :LIVRO"));
    consulta.Vincular(QStringLiteral("LIVRO"), referencial);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(livros_Atencao, QStringLiteral("O livro não existe mais."));
    if (consulta.Valor(QStringLiteral("STATUS")).toString().trimmed() != QLatin1String("F"))
        throw ERecusa(livros_Atencao, QStringLiteral("Só é possível imprimir o livro que estiver finalizado!"));
    TImpressaoLivro impressao;
    impressao.Referencial = referencial;
    impressao.Livro = consulta.Valor(QStringLiteral("LIVRO")).toInt();
    impressao.Ano = consulta.Valor(QStringLiteral("ANO")).toInt();
    impressao.Descricao = consulta.Valor(QStringLiteral("DESCRICAO")).toString().trimmed();
    // One more than the last page stored by RenumerarLivro: a last page of 3 gives 4. A book never
    // numbered has a null there, which reads as 0 and gives 1.
    impressao.Paginas = consulta.Valor(QStringLiteral("ULTIMA_PAGINA")).toInt() + 1;
    impressao.Layout = consulta.Valor(QStringLiteral("LAYOUT_FIXO")).toInt();
    // Only "N" turns the updated values off; null or any other content leaves them on.
    impressao.ValorAtualizado = consulta.Valor(QStringLiteral("VALOR_ATUALIZADO")).toString().trimmed() != QLatin1String("N");
    if (impressao.Layout < 1 || impressao.Layout > 3)
        throw ERecusa(livros_Atencao, QStringLiteral("O modelo deste livro está sem layout fixo do sistema!"));
    // Two modules give "(A, B)"; a book without modules gives "()".
    impressao.Modulos = QStringLiteral("(") + ModulosDoLivro(referencial).join(QStringLiteral(", ")) + QStringLiteral(")");
    impressao.Cliente = Info.Cliente.ClienteExtenso;
    return impressao;
}

// Works out the page of each debt from the model's line counts, then stores the last page and how
// many debts stand on it. The numbering starts afresh on each run, so it can be repeated while the
// book is open.
TRenumeracaoLivro RenumerarLivro(int referencial)
{
    const int primeiraPagina = TParametrosDividas::Ler().FolhaInicial;
    TTransacao transacao(AliasPadrao);
    // The book's named lock is taken before its row lock; keep that order in code that needs both,
    // since opposite orders can deadlock.
    TravarNome(AliasPadrao, NomeTravaLivro(referencial));
    const QVariantList livro = livros_Travar(referencial, {QStringLiteral("STATUS"), QStringLiteral("MODLIVRO")});
    if (livro.at(0).toString().trimmed() != QLatin1String("A"))
        throw ERecusa(livros_Atencao, QStringLiteral("Só é possível renumerar o livro que estiver aberto!"));

    TConsulta modelo(AliasPadrao);
    modelo.Preparar(QStringLiteral("select LINHAS_PAG, LINHAS_REG from KOLT_MODELO_LIVROS where REFERENCIAL = :MODELO"));
    modelo.Vincular(QStringLiteral("MODELO"), livro.at(1));
    modelo.Executar();
    const int linhasPagina = modelo.Proximo() ? modelo.Valor(0).toInt() : 0;
    const int linhasRegistro = modelo.Valor(1).toInt();
    // A record taller than the page would make the division below give 0, and the page formulas
    // divide by that result.
    if (linhasPagina <= 0 || linhasRegistro <= 0 || linhasPagina < linhasRegistro)
        throw ERecusa(livros_Atencao,
                      QStringLiteral("O modelo do livro não tem linhas por página e por registro válidas."));
    // Whole records only: 50 lines a page with 4 per record give 12 debts, and the 2 lines left
    // over stay unused.
    const int porPagina = linhasPagina / linhasRegistro;

    TRenumeracaoLivro resultado;
    resultado.Dividas = ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LDIVIDA where D002 = :LIVRO"),
                                      {{QStringLiteral("LIVRO"), referencial}})
                            .toInt();
    // With no debts there is no last page to work out: the book's row is left untouched and the
    // result carries a count of 0.
    if (resultado.Dividas == 0) {
        transacao.Confirmar();
        return resultado;
    }
    // With first page 1 and 12 debts a page, debt 12 gets 1 + 11 / 12 = 1 and debt 13 gets 1 + 12
    // / 12 = 2. The casts give the parameters an integer type for this division.
    ExecutarSQL(AliasPadrao, livros_SQLRenumera,
                {{QStringLiteral("LIVRO"), referencial},
                 {QStringLiteral("FOLHA"), primeiraPagina},
                 {QStringLiteral("POR_PAGINA"), porPagina}});
    // Must stay in step with the formula in livros_SQLRenumera, as it gives the page of the last
    // debt: 25 debts, 12 a page from page 1, end on 1 + 24 / 12 = 3.
    resultado.UltimaPagina = primeiraPagina + (resultado.Dividas - 1) / porPagina;
    // Taking one off before the remainder and adding it back keeps a full last page at its full
    // count: 24 debts give 23 % 12 + 1 = 12, not 0, and 25 give 1.
    resultado.Registros = (resultado.Dividas - 1) % porPagina + 1;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LIVROS set ULTIMA_PAGINA = :PAGINA, NUM_REGISTROS = :REGISTROS\n"
                               "where REFERENCIAL = :LIVRO"),
                {{QStringLiteral("PAGINA"), resultado.UltimaPagina},
                 {QStringLiteral("REGISTROS"), resultado.Registros},
                 {QStringLiteral("LIVRO"), referencial}});
    transacao.Confirmar();
    return resultado;
}
