#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The courts (KOLT_VARAS) where the municipality files its executions and
// the attorneys' office staff acting in each (KOLT_PROCURADORES_VARAS).
// While a court is edited its staff are two lists in memory, the court's
// and the free one, with edit marks; a save writes the court and every
// change of its links in one unit of work. No widgets here.

inline const QString ChaveGerenciaVaras = QStringLiteral("KOLT_GERE_CVARA");

// The court list (%ativos: the active ones unless inactive ones are shown).
// The suite's municipality code is a number; the court keeps it as text.
inline const QString SQLListaVaras = QStringLiteral(
    "select V.ID_VARA, V.NR_VARA, M.NOME_MUNICIPIO, "
    "(select cast(trim(E.PREFIXO) || ' ' || trim(E.NOME) || ' - ' || trim(E.BAIRRO) as varchar(160)) "
    "from PROC_DRYX_ENDERECOS(V.ID_ENDERECO) E) as ENDERECO, "
    "V.ST_VARA, V.ID_ENDERECO, V.ID_MUNICIPIO, V.COMPLEMENTO, V.CEP, V.NR_ENDERECO, V.DS_VARA "
    "from KOLT_VARAS V left join UVE_MUNICIPIOS M on (cast(M.CODIGO_MUNICIPIO as varchar(7)) = trim(V.ID_MUNICIPIO)) "
    "where %ativos order by V.NR_VARA");
// The municipalities a court may be in.
inline const QString SQLMunicipiosVara = QStringLiteral(
    "select CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF from UVE_MUNICIPIOS "
    "where UF is not null and trim(UF) <> '' order by NOME_MUNICIPIO");

// The address text of an address reference ("" when none).
QString EnderecoDaVara(const QVariant &idEndereco);

// A staff member in one of the two lists.
struct TProcuradorVara
{
    enum TMarca { Gravado = -1, Novo = 0, StatusMudado = 2 };

    int Procurador = 0;
    QString Nome;
    QString Oab;
    QString Ativo = QStringLiteral("1");   // "1" active in the court, "0" not
    int St = Gravado;                      // the edit mark (court's list)
    bool Adicionar = false;                // the add dialog's check (free list)
};

// The staff of one court while it is edited.
class TEquipeVara
{
public:
    // Reads every staff member for the court: those linked to it go to the
    // court's list with their link's status (whatever their own flag),
    // the active unlinked ones to the free list. False when there is no
    // staff member at all.
    bool Carregar(int vara);

    int Vara() const { return FVara; }
    QList<TProcuradorVara> &DaVara() { return FDaVara; }
    const QList<TProcuradorVara> &DaVara() const { return FDaVara; }
    QList<TProcuradorVara> &Livres() { return FLivres; }
    const QList<TProcuradorVara> &Livres() const { return FLivres; }
    // Stored links removed in this edit; the save deletes them.
    const QList<int> &Removidos() const { return FRemovidos; }

    // Moves the checked free members to the court's list as new links.
    // Refused (ERecusa) when the free list is empty.
    void AdicionarMarcados();
    // "Excluir Procurador" is allowed while the court's list holds more
    // than one member.
    bool PodeRemover() const { return FDaVara.size() > 1; }
    // Removes the member at indice from the court's list: a new link goes
    // back to the free list; a stored one is only marked, for the save to
    // delete. Refused (ERecusa) when an execution process of the court
    // names him.
    void Remover(int indice);
    // Flips the member's status in the court. Refused (ERecusa) for a link
    // not stored yet, and when he would leave the court without any stored
    // active member.
    void AlternarAtivo(int indice);

private:
    int FVara = 0;
    QList<TProcuradorVara> FDaVara;
    QList<TProcuradorVara> FLivres;
    QList<int> FRemovidos;
};

// A court as the window edits it: the texts as typed.
struct TVara
{
    int Id = 0;                 // from KOLT_VARAS_GN
    int IdEndereco = 0;         // 0: no address chosen
    QString Municipio;          // CODIGO_MUNICIPIO
    QString Numero;             // NR_VARA as typed (digits)
    QString Descricao;
    QString Complemento;
    QString Cep;
    QString NumeroEndereco;     // stored -1 when not a whole number
    bool Ativa = true;
};

// The next court's id, drawn from KOLT_VARAS_GN (a cancelled court uses
// it up).
int NovaVaraId();
// The house number as stored: the typed whole number, else -1.
int NumeroEnderecoVara(const QString &texto);

// Saves the court and its links in one unit of work: refused (ERecusa
// "Atenção") without a number, a municipality or any staff member; new
// links are inserted active, changed ones updated, removed ones deleted
// (refused when a process of the court names the member). A failing
// statement fails the whole save.
void GravarVara(const TVara &vara, const TEquipeVara &equipe, bool inserir);

// Deletes the court with its links in one unit of work; refused (ERecusa
// "Erro") when an execution process points to it.
void ExcluirVara(int vara);
