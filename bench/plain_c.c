/* The same dialogue written the plain C way, one scanf("%d") per value and one printf per
   text. The benchmark measures the program against it, and the tests check that the program
   leaves unread what it leaves. It is never shipped. */
#include <stdio.h>
#include <stdlib.h>

/* Both end links are null: precedent in the first element, suivant in the last. The search also
   counts on val never decreasing along suivant. */
typedef struct element {
    int val;
    struct element* precedent;
    struct element* suivant;
} element;

static void afficher(element** tete)
{
    printf("\nL'etat de la liste est : ");
    for (element* q = *tete; q != NULL; q = q->suivant) {
        printf("%2d ", q->val);
    }
}

/* *tete must not be null, since p->val is read before any null test; main's loop condition ensures
   it. */
static void supprimerElement(element** tete, int x)
{
    element* p = *tete;
    int fin = 0;
    int trouve = 0;
    while (!fin) {
        if (p->val == x) {
            fin = trouve = 1;
            if (p->suivant != NULL) {
                p->suivant->precedent = p->precedent;
            }
            /* A null precedent marks the head, so the caller's pointer moves instead: removing 3
               from 3, 7, 8 makes 7 the head. */
            if (p->precedent != NULL) {
                p->precedent->suivant = p->suivant;
            } else {
                *tete = p->suivant;
            }
            free(p);
        } else {
            p = p->suivant;
            /* With 3, 7, 8 and x = 5, the search passes 3 and stops at 7, leaving trouve at 0. */
            fin = (p == NULL || p->val > x);
        }
    }
    if (trouve) {
        printf(" \n Suppression reussie de la valeur %d \n", x);
    } else {
        printf(" \n  l'element %d   n'existe pas dans la liste \n ", x);
    }
}

int main(void)
{
    element* tete = malloc(sizeof(element));
    element* p1 = malloc(sizeof(element));
    element* p2 = malloc(sizeof(element));
    int x = 0;
    int u = 0;
    if (tete == NULL || p1 == NULL || p2 == NULL) {
        printf(" Memoire insuffisante\n ");
        return 0;
    }
    tete->val = 3;
    tete->precedent = NULL;
    tete->suivant = p1;
    p1->val = 7;
    p1->precedent = tete;
    p1->suivant = p2;
    p2->val = 8;
    p2->precedent = p1;
    p2->suivant = NULL;

    printf("Vouz allez faire une teste sur la suppression dans une liste doublement chaine \n");
    afficher(&tete);
    printf("\n\n\nQuel element vous voulez supprimer : ");
    /* tete is tested first, so once the list is empty the next number stays unread for the last
       scanf. */
    while (tete != NULL && scanf("%d", &x) == 1) {
        supprimerElement(&tete, x);
        afficher(&tete);
        if (tete != NULL) {
            printf("\n\nQuel element vous voulez supprimer : ");
        }
    }
    printf("\n\nLa liste est vide maintenant, bye-bye");
    /* Waits for one more answer before exit; given "8 7 3 9", it takes the 9. */
    if (scanf("%d", &u) != 1) {
        u = 0;
    }
    return 0;
}
